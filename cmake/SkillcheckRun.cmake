# The built skillcheck run as its user runs it, a process in a directory with
# files: the exit status and the report for each case below. In the Windows
# build it runs skillcheck.exe under Wine, where the suites that start programs
# stay on the Linux side. Run by CTest as
#   cmake -P skillcheck-run.cmake
# which CMakeLists.txt writes with Program (the built skillcheck), Emulator
# (the cross build's, or empty), Example (examples/skills.xml) and Work (a
# scratch directory) set, and includes this file.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${Work}")
file(MAKE_DIRECTORY "${Work}")
file(COPY_FILE "${Example}" "${Work}/skills.xml")
file(WRITE "${Work}/broken.xml" "<skills>\n  <skill name=\"Knot Tying\">\n</skills>\n")
file(WRITE "${Work}/range.xml" "<skills>\n  <skill name=\"Fog Horn\" useable=\"300\"/>\n</skills>\n")
string(ASCII 27 Escape)

# check_run(STATUS REGEX [ARG...]): skillcheck with ARGs in Work exits with
# STATUS, and its standard output and error together match REGEX. Its output
# is a pipe here, so it holds no colour.
function(check_run Status Regex)
    execute_process(COMMAND ${Emulator} "${Program}" ${ARGN}
        WORKING_DIRECTORY "${Work}"
        RESULT_VARIABLE Result
        OUTPUT_VARIABLE Out
        ERROR_VARIABLE Err)
    set(Text "${Out}${Err}")
    set(Case "skillcheck ${ARGN}")
    if(NOT Result STREQUAL Status)
        message(SEND_ERROR "${Case}: exit status ${Result}, expected ${Status}\n${Text}")
    elseif(NOT Text MATCHES "${Regex}")
        message(SEND_ERROR "${Case}: the report does not match \"${Regex}\":\n${Text}")
    elseif(Text MATCHES "${Escape}")
        message(SEND_ERROR "${Case}: colour in a pipe:\n${Text}")
    endif()
endfunction()

# skills.xml in the current directory when no file is named.
check_run(0 "^skills.xml: 10 skills, no errors, no warnings: mkskills would write 10 records \\(skills.idx 120 bytes, skills.mul 152 bytes\\)\n$")
check_run(1 "^broken.xml:3:1: error: End tag name \"skills\" does not match start tag name \"skill\"\\.\n" broken.xml)
# A warning fails the check only when asked to.
check_run(0 "^range.xml:2:35: warning: [^\n]* \\[useable-range\\]\n" range.xml)
check_run(1 "^range.xml:2:35: warning: " --warnings-as-errors range.xml)
# Every file is checked; one that cannot be read is an error.
check_run(1 "^missing.xml: error: Cannot open file missing.xml\\.\n.*\nskills.xml: 10 skills" missing.xml skills.xml)
check_run(2 "^skillcheck: unknown option \"--colour-blind\"\n" --colour-blind)
