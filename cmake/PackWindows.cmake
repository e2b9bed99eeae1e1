# Packs the folder a Windows player unpacks and its zip, and with a release key the release that the self-updater
# downloads. Run as a script (cmake -P) by the target windows-package, after the build has written its identity.

cmake_minimum_required(VERSION 3.25)

include("${binary_dir}/src/build_identity.cmake")
set(package "${binary_dir}/Halvoria")
set(zip "Halvoria-${build_id}-windows-x64.zip")
message(STATUS "Packing ${zip}")

# The zips of earlier builds go as well: the folder holds the package of this build alone.
file(GLOB earlier "${binary_dir}/Halvoria-*-windows-x64.zip")
file(REMOVE_RECURSE "${package}" ${earlier})
file(GLOB dlls "${libraries}/bin/*.dll")
file(COPY "${program}" ${dlls} DESTINATION "${package}")
file(COPY "${libraries}/share/licences/" DESTINATION "${package}/licences")
# The error of a first start without an installation, and the one of a missing table definition, point the player at
# this example of the settings file: it goes beside the program that names it.
file(COPY "${source_dir}/veldra.example.toml" DESTINATION "${package}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${zip}" --format=zip Halvoria WORKING_DIRECTORY "${binary_dir}"
                COMMAND_ERROR_IS_FATAL ANY)

# The release carries the DLLs with the program, so that an update brings the libraries that the new program needs.
if(release_key_file)
    set(release "${binary_dir}/release")
    file(REMOVE_RECURSE "${release}")
    file(COPY "${program}" ${dlls} DESTINATION "${release}")
    get_filename_component(program_name "${program}" NAME)
    set(library_arguments "")
    foreach(dll IN LISTS dlls)
        get_filename_component(dll_name "${dll}" NAME)
        list(APPEND library_arguments --library "${release}/${dll_name}")
    endforeach()
    execute_process(COMMAND "${release_key}" sign "${release_key_file}" "${release}/${program_name}" "${version}"
                            "${build_stamp}" ${library_arguments}
                    OUTPUT_FILE "${release}/update.json" COMMAND_ERROR_IS_FATAL ANY)
endif()
