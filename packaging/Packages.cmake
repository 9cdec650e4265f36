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

if(MKSKILLS_PACKAGE_ZIP)
    # The Windows build (preset package-windows) makes the .zip alone.
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME "mkskills-${PROJECT_VERSION}-windows-x64")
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

# The package preset makes the Windows .zip beside the Linux packages: its
# build runs the Windows workflow (MinGW-w64 cross build, build/package-windows/),
# whose package step puts the .zip into build/package/ too.
if(MKSKILLS_PACKAGE_WINDOWS AND NOT MKSKILLS_PACKAGE_ZIP)
    find_program(MKSKILLS_MINGW_CXX x86_64-w64-mingw32-g++-posix)
    if(NOT MKSKILLS_MINGW_CXX)
        message(FATAL_ERROR "The Windows .zip needs MinGW-w64; run: apt-get install g++-mingw-w64-x86-64-posix "
                            "(or configure with -DMKSKILLS_PACKAGE_WINDOWS=OFF for the Linux packages alone)")
    endif()
    # A build of its own, not a part of this one's make: no inherited job server.
    add_custom_target(windows_zip ALL
        COMMAND ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=MFLAGS
                ${CMAKE_COMMAND} --workflow --preset package-windows
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        COMMENT "The Windows .zip"
        VERBATIM)
endif()
