# Installation (`cmake --install`) and the Debian package (`cpack -G DEB` in a build tree): the program,
# the command library with its header and pkg-config file, the simulator, a desktop entry with its
# icon and a man page for each command-line program. The program keeps no files of its own beside
# the executable: its help pages are compiled in, and its settings and port map live in the user's
# $XDG_CONFIG_HOME/orvex, made when first needed.
include(GNUInstallDirs)

set(ORVEX_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

# Installed programs find the command library relative to themselves, so an unpacked package or an
# install under any prefix runs without a library path.
set(orvex_rpath "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")

set_target_properties(OrvexSetup PROPERTIES INSTALL_RPATH "${orvex_rpath}")
install(TARGETS OrvexSetup RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${ORVEX_PACKAGING_DIR}/orvex-setup.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ORVEX_PACKAGING_DIR}/orvex-setup.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)

# The command-line programs, one a line, each with its man page packaging/man/<program>.1.
set(ORVEX_COMMAND_LINE_PROGRAMS
    ze70sim
    orvex-check
)
foreach(program IN LISTS ORVEX_COMMAND_LINE_PROGRAMS)
    set_target_properties(${program} PROPERTIES INSTALL_RPATH "${orvex_rpath}")
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${ORVEX_PACKAGING_DIR}/man/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The command library for other programs: shared object, C header, pkg-config file.
install(TARGETS zecmds LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${CMAKE_SOURCE_DIR}/zecmds/include/zecmds.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
get_target_property(ZECMDS_VERSION zecmds VERSION)
file(RELATIVE_PATH ZECMDS_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" ZECMDS_PC_TO_PREFIX "${ZECMDS_PC_TO_PREFIX}")
configure_file(${ORVEX_PACKAGING_DIR}/zecmds.pc.in ${CMAKE_BINARY_DIR}/zecmds.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/zecmds.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orvex-setup)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvex-setup)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Orvex Setup developers <orvex-setup@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Set-up and diagnosis of Z4700 encoders on ZE70 electronics")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "OrvexSetup, a Qt program that aligns and diagnoses Z4700 encoders through their ZE70 interpolating "
    "electronics on a serial port; the zecmds command library with its header and pkg-config file; and "
    "ze70sim, simulated electronics behind a pseudo-terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
# Dependencies from the libraries the programs link; the package's own library is found by its rpath.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/zecmds)
# A shlibs file and the ldconfig trigger for libzecmds.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
