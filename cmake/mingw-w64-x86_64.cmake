# Cross build for 64-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-x86-64-posix).
# The programs link the C++ runtime statically, so the .exe files run on a bare
# Windows; the tests run under Wine (Debian: wine64) when it is installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MKSKILLS_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MKSKILLS_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MKSKILLS_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${MKSKILLS_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MKSKILLS_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Debian keeps the Wine loader off the PATH.
find_program(MKSKILLS_WINE NAMES wine64 wine PATHS /usr/lib/wine /usr/lib64/wine NO_CMAKE_FIND_ROOT_PATH)
if(MKSKILLS_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR bash ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${MKSKILLS_WINE})
endif()
