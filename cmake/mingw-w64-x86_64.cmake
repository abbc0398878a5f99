# Cross-builds the Windows programs with Debian's MinGW-w64 compiler for 64-bit Windows, the
# POSIX thread model (std::thread and std::mutex need it). Every program links statically, so
# each .exe runs alone with no runtime DLL beside it; the tests run them under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VL_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VL_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VL_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VL_MINGW_PREFIX}-windres)

# Headers and libraries come from the MinGW tree only; programs (the code generators of the
# build) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${VL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Paths and texts are UTF-16 at every Win32 call: the wide forms of the API, always.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)


# This compiler's -Wrestrict misreads std::string's own copies in "text" + string at -O2 (a
# false alarm of GCC 12 that the host's build of the same version does not raise).
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")
