# Cross-building for 64-bit Windows with Debian's MinGW-w64. The -posix
# flavour of the compilers has std::thread and std::mutex (the -win32 one
# does not), which the solver's worker needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TESS_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TESS_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TESS_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TESS_MINGW_TRIPLET}-windres)

# Libraries and headers come from the MinGW sysroot (and from folders the
# caller names in CMAKE_PREFIX_PATH, such as a cross-built GoogleTest);
# programs the build runs come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${TESS_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs carry the compiler's runtime inside them, so that wine (or a
# user's machine) needs no MinGW DLLs beside the executable.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs are run through wine (gtest_discover_tests lists their cases
# this way too).
find_program(TESS_WINE NAMES wine wine64)
if(TESS_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${TESS_WINE})
endif()
