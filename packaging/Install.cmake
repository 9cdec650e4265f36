# What `cmake --install` puts under the prefix: the three programs, their manual
# pages, the documents and the example, and the skill-file module as a CMake
# package, so that another program can read or write the skill files with
#
#   find_package(mkskills 1.0 REQUIRED)
#   target_link_libraries(tool PRIVATE mkskills::skillfiles)
#
# and include its headers as "SkillFiles/SkillRecords.h", as the project does;
# they go under include/mkskills/, so that the folder names SkillFiles and Host
# claim nothing in a shared include directory such as /usr/include.
# The module stands on the host layer, which comes along (mkskills::host,
# "Host/Host.h"); the archives go to a folder of their own, lib/mkskills/.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

if(MKSKILLS_PACKAGE_ZIP)
    # The Windows .zip holds what a Windows user runs and reads, side by side
    # in one folder: the programs, the documents and the example; no manual
    # pages and no module.
    install(TARGETS mkskills skilldump skillcheck RUNTIME DESTINATION .)
    install(FILES README.md CHANGELOG.md DESTINATION .)
    install(FILES packaging/copyright DESTINATION . RENAME copyright.txt)
    install(FILES examples/skills.xml DESTINATION examples)
    install(FILES docs/skills.xsd DESTINATION .)
    return()
endif()

install(TARGETS mkskills skilldump skillcheck RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES man/mkskills.1 man/skilldump.1 man/skillcheck.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md CHANGELOG.md packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES examples/skills.xml DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
# The schema an XML editor checks skills.xml against while it is written.
install(FILES docs/skills.xsd DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(MkskillsConfigDir ${CMAKE_INSTALL_LIBDIR}/cmake/mkskills)
install(TARGETS skillfiles host EXPORT mkskillsTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}/mkskills
    FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/mkskills
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/mkskills) # for CMake before 3.23, which ignores file sets
install(EXPORT mkskillsTargets NAMESPACE mkskills:: DESTINATION ${MkskillsConfigDir})
configure_package_config_file(packaging/mkskillsConfig.cmake.in
    ${PROJECT_BINARY_DIR}/mkskillsConfig.cmake
    INSTALL_DESTINATION ${MkskillsConfigDir})
# Any 1.x satisfies a request for 1.0: the record formats do not change within
# a major version.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/mkskillsConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/mkskillsConfig.cmake ${PROJECT_BINARY_DIR}/mkskillsConfigVersion.cmake
    DESTINATION ${MkskillsConfigDir})

# Debian's layout of these files, which only the .deb asks for: see
# packaging/DebianLayout.cmake.
install(CODE "
    set(MKSKILLS_DOCDIR \"${CMAKE_INSTALL_DOCDIR}\")
    set(MKSKILLS_MAN1DIR \"${CMAKE_INSTALL_MANDIR}/man1\")
    set(MKSKILLS_PROGRAMS \"${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:mkskills>;${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:skilldump>;${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:skillcheck>\")
    set(MKSKILLS_ARCHIVES \"${CMAKE_INSTALL_LIBDIR}/mkskills/$<TARGET_FILE_NAME:skillfiles>;${CMAKE_INSTALL_LIBDIR}/mkskills/$<TARGET_FILE_NAME:host>\")
    set(MKSKILLS_STRIP \"${CMAKE_STRIP}\")")
install(SCRIPT packaging/DebianLayout.cmake)
