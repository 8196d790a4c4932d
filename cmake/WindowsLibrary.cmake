# zecmds.dll for Windows callers, included by zecmds/CMakeLists.txt in the Windows cross-build: named
# without the "lib" prefix, its export list written out as a module-definition file, and an import
# library for the Microsoft linker made from it beside MinGW's own (libzecmds.dll.a).

set_target_properties(zecmds PROPERTIES PREFIX "")
set(zecmds_def ${CMAKE_CURRENT_BINARY_DIR}/zecmds.def)
set(zecmds_msvc_lib ${CMAKE_CURRENT_BINARY_DIR}/zecmds.lib)
target_link_options(zecmds PRIVATE "LINKER:--output-def,${zecmds_def}")
add_custom_command(TARGET zecmds POST_BUILD
    COMMAND ${CMAKE_DLLTOOL} --input-def ${zecmds_def} --dllname zecmds.dll --output-lib ${zecmds_msvc_lib}
    BYPRODUCTS ${zecmds_def} ${zecmds_msvc_lib}
    VERBATIM)

install(TARGETS zecmds RUNTIME DESTINATION bin ARCHIVE DESTINATION lib)
install(FILES ${zecmds_def} ${zecmds_msvc_lib} DESTINATION lib)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/include/zecmds.h DESTINATION include)
