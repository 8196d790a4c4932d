# Compares the functions the public header declares for export (each "ZECMDS_API <type> <name>(" at
# the start of a line) with the export list, one name a line: the header is written by hand for its
# readers, the linker's export list is made from the list, and neither may drift from the other.
# Usage: cmake -DHEADER=<zecmds.h> -DEXPECTED=<list file> -P check_header_declarations.cmake

file(STRINGS ${HEADER} declarations REGEX "^ZECMDS_API ")
set(declared "")
foreach(line IN LISTS declarations)
    if(line MATCHES "^ZECMDS_API [A-Za-z0-9_ *]+[ *]([A-Za-z_][A-Za-z0-9_]*)\\(")
        list(APPEND declared "${CMAKE_MATCH_1}")
    else()
        message(FATAL_ERROR "cannot read the declaration: ${line}")
    endif()
endforeach()
list(SORT declared)

file(STRINGS ${EXPECTED} expected)
list(SORT expected)

set(missing ${expected})
list(REMOVE_ITEM missing ${declared})
set(extra ${declared})
list(REMOVE_ITEM extra ${expected})
list(LENGTH expected expected_count)
list(LENGTH declared declared_count)
if(missing OR extra OR NOT declared_count EQUAL expected_count)
    message(FATAL_ERROR "the header's declarations differ from the export list (listed ${expected_count}, "
                        "declared ${declared_count})\nnot declared: ${missing}\nnot listed: ${extra}")
endif()
message(STATUS "${declared_count} declarations, as listed")
