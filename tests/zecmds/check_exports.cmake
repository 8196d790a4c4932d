# Compares the functions a shared library exports with a list, one name a line.
# Usage: cmake -DLIBRARY=<libzecmds.so> -DEXPECTED=<list file> -P check_exports.cmake

execute_process(COMMAND nm -D --defined-only ${LIBRARY}
    OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()

# Each line: address, type, name.
string(REPLACE "\n" ";" lines "${symbols}")
set(exported "")
foreach(line IN LISTS lines)
    if(line MATCHES "^[0-9a-fA-F]* *([A-Za-z]) (.+)$")
        list(APPEND exported "${CMAKE_MATCH_2}")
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
if(missing OR extra)
    message(FATAL_ERROR "export list differs (expected ${expected_count}, found ${exported_count})\n"
                        "missing: ${missing}\nunexpected: ${extra}")
endif()
message(STATUS "${exported_count} exports, as listed")
