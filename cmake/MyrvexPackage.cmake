# `make package`: a Debian package of what the install rules install. Its dependencies are not
# written here: dpkg-shlibdeps finds the Debian packages of the libraries the programs link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME myrvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Myrvex developers")
set(CPACK_PACKAGE_CONTACT "The Myrvex developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Myrvex places 10 to 100 cities on a map and runs a colony of ten ants on them\n"
    "with one of six ant algorithms (Ant System, Elitist, Ranked, Min-Max,\n"
    "Best-Worst and Ant Colony System), epoch by epoch, while the map, the charts\n"
    "and a start-cities histogram show what happens. Every run is reproducible\n"
    "from its seed. myrvex-cli runs the same colonies without a window.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
# The package installs where the install rules were configured for (`make package` uses /usr).
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its platform plugins at run time, so no linked library names them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
