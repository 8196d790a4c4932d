# The Windows cross-build (scripts/build windows, configured with a cmake/mingw-w64-*.cmake toolchain
# file): zecmds.dll with its import libraries and header, and the library's tests, run under Wine.
# The program and the simulator are not part of it.

add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX)
# Programs beside the DLL, where Windows looks for a program's DLLs.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
# Every binary carries its C and C++ runtime, so neither a caller of the DLL nor Wine needs the
# toolchain's own DLLs.
add_link_options(-static)

add_subdirectory(zecmds)
add_subdirectory(bench/zecmds)

if(NOT BUILD_TESTING)
    return()
endif()

# Debian's GoogleTest packages hold Linux libraries; its sources (package googletest) build for Windows.
set(ORVEX_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to build for Windows")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${ORVEX_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# The tests run under Wine when it runs programs of this architecture here: 32-bit ones need the
# wine32 package and a kernel that runs 32-bit programs. Elsewhere no test program is built (it
# could not run): only the checks that read the DLL.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(wine_loader /usr/lib/wine/wine64)
else()
    set(wine_loader /usr/lib/wine/wine)
endif()
find_program(ORVEX_WINE wine)
set(wine_runs FALSE)
if(ORVEX_WINE AND EXISTS ${wine_loader})
    execute_process(COMMAND ${wine_loader} --version
        RESULT_VARIABLE wine_failed OUTPUT_QUIET ERROR_QUIET TIMEOUT 30)
    if(wine_failed EQUAL 0)
        set(wine_runs TRUE)
    endif()
endif()
if(wine_runs)
    set(ORVEX_WINE_RUN ${CMAKE_SOURCE_DIR}/cmake/wine-run --loader ${wine_loader} --prefix ${CMAKE_BINARY_DIR}/wine-prefix)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ORVEX_WINE_RUN})
    # The first start creates the Wine prefix: once, before every test that runs under Wine; its
    # Wine server is ended after them.
    add_test(NAME wine_prefix COMMAND ${ORVEX_WINE_RUN} --start)
    add_test(NAME wine_server_stop COMMAND ${ORVEX_WINE_RUN} --stop)
    set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix)
    set_tests_properties(wine_server_stop PROPERTIES FIXTURES_CLEANUP wine_prefix)
else()
    message(STATUS "Wine does not run ${CMAKE_SYSTEM_PROCESSOR} programs here (${wine_loader} does not start): "
                   "only the checks that read the DLL are built and run")
endif()

add_subdirectory(tests/zecmds/windows)
