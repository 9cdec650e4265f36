# Read by cpack once per generator, with CPACK_GENERATOR set to that one.
if(CPACK_GENERATOR STREQUAL "DEB")
    # Debian's layout of the documents and programs: packaging/DebianLayout.cmake.
    set(CPACK_CUSTOM_INSTALL_VARIABLES
        "MKSKILLS_DEBIAN_LAYOUT=ON"
        "MKSKILLS_MAINTAINER=${CPACK_PACKAGE_CONTACT}")
endif()
