# Reads a DLL's export table and import list from the binary and compares them with what callers
# rely on: exactly the listed names, undecorated (no leading underscore, no @N suffix of a stdcall
# function), and nothing imported but the system's own DLLs.
# Usage: cmake -DOBJDUMP=<objdump> -DDLL=<zecmds.dll> -DEXPECTED=<list file> -P check_dll_exports.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${OBJDUMP} failed on ${DLL}")
endif()

# The names follow the heading "[Ordinal/Name Pointer] Table", one "[  n] Name" a line, up to a blank line.
string(REPLACE "\n" ";" lines "${dump}")
set(in_names FALSE)
set(exported "")
set(imported "")
foreach(line IN LISTS lines)
    if(line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
        set(in_names TRUE)
    elseif(in_names AND line MATCHES "^[ \t]*\\[ *[0-9]+\\] (.+)$")
        list(APPEND exported "${CMAKE_MATCH_1}")
    elseif(in_names)
        set(in_names FALSE)
    endif()
    if(line MATCHES "^[ \t]*DLL Name: (.+)$")
        list(APPEND imported "${CMAKE_MATCH_1}")
    endif()
endforeach()
list(SORT exported)

file(STRINGS ${EXPECTED} expected)
list(SORT expected)
set(missing ${expected})
list(REMOVE_ITEM missing ${exported})
set(extra ${exported})
list(REMOVE_ITEM extra ${expected})
list(LENGTH expected expected_count)
list(LENGTH exported exported_count)
if(missing OR extra OR NOT exported_count EQUAL expected_count)
    message(FATAL_ERROR "export table differs (expected ${expected_count}, found ${exported_count})\n"
                        "missing: ${missing}\nunexpected: ${extra}")
endif()

# A caller's machine has the system's DLLs only, not the toolchain's C++ runtime.
set(system_dlls kernel32.dll msvcrt.dll)
foreach(dll IN LISTS imported)
    string(TOLOWER "${dll}" name)
    if(NOT name IN_LIST system_dlls)
        message(FATAL_ERROR "${DLL} needs ${dll}, which Windows does not provide")
    endif()
endforeach()
message(STATUS "${exported_count} exports, as listed and undecorated; imports: ${imported}")
