# Toolchain for 32-bit Windows: Debian's mingw-w64 cross compilers (package g++-mingw-w64-i686-posix).
set(ORVEX_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
