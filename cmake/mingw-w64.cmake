# Cross-build for 64-bit Windows with Debian's mingw-w64 (the win32 thread
# model, so the module needs no threads library). Tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZQ_MINGW x86_64-w64-mingw32)
find_program(CMAKE_CXX_COMPILER NAMES ${ZQ_MINGW}-g++-win32 ${ZQ_MINGW}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${ZQ_MINGW}-windres REQUIRED)
set(CMAKE_FIND_ROOT_PATH /usr/${ZQ_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Every file built here needs nothing but the system and the host at run
# time: the C++ runtime goes into each binary.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

find_program(ZQ_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(ZQ_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZQ_WINE})
endif()
