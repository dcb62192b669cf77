# Cross-builds Windows x64 binaries with Debian's mingw-w64 (posix threads, for std::thread and friends).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_alvo x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${_alvo}-gcc-posix ${_alvo}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${_alvo}-g++-posix ${_alvo}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${_alvo}-windres windres REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${_alvo})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The runtime goes inside each binary, so the programs run without the toolchain's DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs run under wine when ctest drives them.
find_program(_wine NAMES wine wine64)
if(_wine)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${_wine}")
endif()
