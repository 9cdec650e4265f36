# The packages made of the install tree (packaging/Install.cmake) by cpack, or
# by `cmake --workflow --preset package`, which puts them in build/package/:
# a .tar.gz and a .deb for Linux, and the .zip of the Windows build.
set(CPACK_PACKAGE_NAME mkskills)
set(CPACK_PACKAGE_VENDOR "the mkskills authors")
set(CPACK_PACKAGE_CONTACT "the mkskills authors <mkskills@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/packaging/description.txt)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/packaging/copyright)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/CPackProjectConfig.cmake)

# ---- The Windows .zip: prepared, NOT ENABLED -------------------------------
# For the Windows build (the windows preset's MinGW-w64 cross build): configured
# with MKSKILLS_PACKAGE_ZIP=ON, cpack makes mkskills-<version>-windows-x64.zip
# of the same install tree instead of the Linux packages. Not switched on yet:
# no preset packages that build and nothing checks the .zip.
option(MKSKILLS_PACKAGE_ZIP "Make the .zip of the Windows build (not switched on yet)" OFF)
if(MKSKILLS_PACKAGE_ZIP)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME "mkskills-${PROJECT_VERSION}-windows-x64")
# ---------------------------------------------------------------------------
else()
    set(CPACK_GENERATOR TGZ DEB)
    # mkskills_<version>_<architecture>.deb, as Debian names its packages.
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    # The libraries the programs link, found by dpkg-shlibdeps (package dpkg-dev).
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

include(CPack)
