# Runs at install time, for the .deb only (MKSKILLS_DEBIAN_LAYOUT, set by
# packaging/CPackProjectConfig.cmake); every other install keeps the plain
# files. Lays the files out as Debian's own packaging tools would:
# - the change log as changelog.gz, in Debian's format (debian-changelog.awk);
# - the manual pages compressed with gzip -9n (no name or time stamp inside,
#   so the same files give the same package);
# - the programs and the archive without .comment and .note, as dh_strip does.
if(NOT MKSKILLS_DEBIAN_LAYOUT)
    return()
endif()
set(Root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(DocDir "${Root}/${MKSKILLS_DOCDIR}")

execute_process(
    COMMAND awk -v package=mkskills -v "maintainer=${MKSKILLS_MAINTAINER}"
            -f "${CMAKE_CURRENT_LIST_DIR}/debian-changelog.awk" "${DocDir}/CHANGELOG.md"
    OUTPUT_FILE "${DocDir}/changelog"
    COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE "${DocDir}/CHANGELOG.md")

file(GLOB Pages "${Root}/${MKSKILLS_MAN1DIR}/*.1")
foreach(File IN LISTS Pages ITEMS "${DocDir}/changelog")
    execute_process(COMMAND gzip -9nf "${File}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

foreach(File IN LISTS MKSKILLS_PROGRAMS)
    execute_process(COMMAND "${MKSKILLS_STRIP}" --remove-section=.comment --remove-section=.note
                            "${Root}/${File}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
foreach(File IN LISTS MKSKILLS_ARCHIVES)
    execute_process(COMMAND "${MKSKILLS_STRIP}" --strip-debug --remove-section=.comment --remove-section=.note
                            --enable-deterministic-archives "${Root}/${File}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
