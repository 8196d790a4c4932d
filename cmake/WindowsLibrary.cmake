# zecmds.dll for Windows callers, included by zecmds/CMakeLists.txt in the Windows cross-build (after
# it has read the export list into zecmds_exports): named without the "lib" prefix, linked with a
# module-definition file made from the export list, and an import library for the Microsoft linker
# made from that file beside MinGW's own (libzecmds.dll.a).

set_target_properties(zecmds PROPERTIES PREFIX "")
set(zecmds_def ${CMAKE_CURRENT_BINARY_DIR}/zecmds.def)
set(zecmds_msvc_lib ${CMAKE_CURRENT_BINARY_DIR}/zecmds.lib)
list(JOIN zecmds_exports "\n    " zecmds_def_names)
file(CONFIGURE OUTPUT ${zecmds_def}
    CONTENT "; Made from exports.txt.\nLIBRARY zecmds.dll\nEXPORTS\n    ${zecmds_def_names}\n")
target_sources(zecmds PRIVATE ${zecmds_def})
add_custom_command(TARGET zecmds POST_BUILD
    COMMAND ${CMAKE_DLLTOOL} --input-def ${zecmds_def} --dllname zecmds.dll --output-lib ${zecmds_msvc_lib}
    BYPRODUCTS ${zecmds_msvc_lib}
    VERBATIM)

install(TARGETS zecmds RUNTIME DESTINATION bin ARCHIVE DESTINATION lib)
install(FILES ${zecmds_def} ${zecmds_msvc_lib} DESTINATION lib)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/include/zecmds.h DESTINATION include)
