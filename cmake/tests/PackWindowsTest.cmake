# Packs a made-up build with cmake/PackWindows.cmake and checks what a Windows player unpacks: the program, the DLLs,
# the licences and the settings example that the log lines of a first start point to. Run as a script (cmake -P) with
# source_dir and work_dir set.

cmake_minimum_required(VERSION 3.25)

set(binary_dir "${work_dir}/build")
set(libraries "${work_dir}/libraries")
file(REMOVE_RECURSE "${work_dir}")
file(WRITE "${binary_dir}/src/build_identity.cmake" "set(build_id \"test\")\nset(build_stamp 0)\n")
file(WRITE "${binary_dir}/bin/halvoria.exe" "program")
file(WRITE "${libraries}/bin/OpenAL32.dll" "library")
file(WRITE "${libraries}/share/licences/openal-soft.txt" "licence")

execute_process(COMMAND "${CMAKE_COMMAND}" "-Dbinary_dir=${binary_dir}" "-Dsource_dir=${source_dir}"
                        "-Dprogram=${binary_dir}/bin/halvoria.exe" "-Dlibraries=${libraries}" "-Dversion=1.0.0"
                        "-Drelease_key_file=" -P "${source_dir}/cmake/PackWindows.cmake"
                RESULT_VARIABLE packed)
if(NOT packed EQUAL 0)
    message(FATAL_ERROR "packing failed: ${packed}")
endif()

set(unpacked "${work_dir}/unpacked")
file(ARCHIVE_EXTRACT INPUT "${binary_dir}/Halvoria-test-windows-x64.zip" DESTINATION "${unpacked}")
foreach(file halvoria.exe OpenAL32.dll licences/openal-soft.txt veldra.example.toml)
    if(NOT EXISTS "${unpacked}/Halvoria/${file}")
        message(FATAL_ERROR "the zip lacks Halvoria/${file}")
    endif()
endforeach()
file(READ "${source_dir}/veldra.example.toml" example)
file(READ "${unpacked}/Halvoria/veldra.example.toml" shipped)
if(NOT shipped STREQUAL example)
    message(FATAL_ERROR "the packed settings example differs from the repository's")
endif()
file(REMOVE_RECURSE "${work_dir}")
