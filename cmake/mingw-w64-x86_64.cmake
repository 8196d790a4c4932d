# Toolchain for 64-bit Windows: Debian's mingw-w64 cross compilers (package g++-mingw-w64-x86-64-posix).
set(ORVEX_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
