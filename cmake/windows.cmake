# Cross build of the Windows program with MinGW-w64. The third-party libraries come from scripts/windows-libraries,
# which prints the folder that holds them; HALVORIA_WINDOWS_LIBRARIES in the environment names it instead.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw_triplet x86_64-w64-mingw32)
# The posix flavour has std::thread and std::mutex; the win32 one has neither.
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)
set(CMAKE_AR ${mingw_triplet}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${mingw_triplet}-ranlib CACHE FILEPATH "")

set(windows_libraries "$ENV{HALVORIA_WINDOWS_LIBRARIES}")
if(NOT windows_libraries)
    execute_process(COMMAND "${CMAKE_CURRENT_LIST_DIR}/../scripts/windows-libraries" --prefix
                    OUTPUT_VARIABLE windows_libraries OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    # A try_compile project reads this file again, in a folder where the script is not found by that path.
    set(ENV{HALVORIA_WINDOWS_LIBRARIES} "${windows_libraries}")
endif()

set(HALVORIA_WINDOWS_LIBRARIES "${windows_libraries}")
# Their headers take the place of the system's, where code without a dependency of its own finds them too.
set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES "${windows_libraries}/include")
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES "${windows_libraries}/include")

set(CMAKE_FIND_ROOT_PATH "/usr/${mingw_triplet}" "${windows_libraries}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Every library is static, so pkg-config must also name what each one links in turn.
set(PKG_CONFIG_EXECUTABLE "${windows_libraries}/bin/pkg-config" CACHE FILEPATH "")

find_program(WINE wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${WINE}")
endif()
