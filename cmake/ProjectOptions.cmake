# Compiler warnings, sanitizers and fuzzing switches shared by every target.

option(ORVEX_WERROR "Treat compiler warnings as errors" OFF)
set(ORVEX_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address,undefined")
option(ORVEX_FUZZ "Build libFuzzer targets (needs clang)" OFF)

add_library(orvex_warnings INTERFACE)
target_compile_options(orvex_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
    -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
if(ORVEX_WERROR)
    target_compile_options(orvex_warnings INTERFACE -Werror)
endif()

# The same warnings without the C++-only ones, for the plain-C header check.
add_library(orvex_c_warnings INTERFACE)
target_compile_options(orvex_c_warnings INTERFACE -Wall -Wextra -Wpedantic -Wconversion)
if(ORVEX_WERROR)
    target_compile_options(orvex_c_warnings INTERFACE -Werror)
endif()

if(ORVEX_SANITIZE)
    set(orvex_sanitizers ${ORVEX_SANITIZE})
    # GCC leaves float-to-integer overflow out of "undefined" (clang has it in): a value read from a
    # file that no integer can hold must fail the sanitizer build with either compiler.
    if(ORVEX_SANITIZE MATCHES "undefined" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        string(APPEND orvex_sanitizers ",float-cast-overflow")
    endif()
    add_compile_options(-fsanitize=${orvex_sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${orvex_sanitizers})
endif()

# One test executable per module, registered with CTest. Usage:
#   orvex_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [ENV <VAR=value...>])
function(orvex_add_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;ENV" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main orvex_warnings)
    target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    if(T_ENV)
        set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${T_ENV}")
    endif()
endfunction()
