# The Windows program, cross-compiled on Debian with mingw-w64 (the compiler
# with POSIX threads, which has std::thread and std::mutex). Everything is
# linked statically, the compiler's own runtime included, so kinscribe.exe
# needs no DLL beyond those of Windows itself.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KINSCRIBE_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KINSCRIBE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KINSCRIBE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KINSCRIBE_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KINSCRIBE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
