# The folder a Windows player unpacks, its zip, and the release that the self-updater downloads.
#
# Everything is linked into halvoria.exe but the libraries under the LGPL, which stay DLLs beside it so that a player
# may replace them. With HALVORIA_RELEASE_KEY_FILE set (the secret key of releases, see scripts/release-key), the
# target also writes release/update.json with the program and its DLLs beside it, as an update channel serves them.

set(HALVORIA_RELEASE_KEY_FILE "" CACHE FILEPATH "Secret key that signs the release of the Windows program")

# The tests and the game start from the build's own bin folder too, so the DLLs go there as well.
file(GLOB windows_dlls "${HALVORIA_WINDOWS_LIBRARIES}/bin/*.dll")
file(COPY ${windows_dlls} DESTINATION "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")

# A player starts the game from Explorer: no console window opens beside it.
foreach(program halvoria halvoria-update-base halvoria-update-next)
    if(TARGET ${program})
        set_target_properties(${program} PROPERTIES WIN32_EXECUTABLE ON)
    endif()
endforeach()

# The zip is named after the build id, which the build writes anew for every commit (see BuildIdentity.cmake).
add_custom_target(windows-package
    COMMAND "${CMAKE_COMMAND}" "-Dbinary_dir=${PROJECT_BINARY_DIR}" "-Dsource_dir=${PROJECT_SOURCE_DIR}"
            "-Dprogram=$<TARGET_FILE:halvoria>"
            "-Dlibraries=${HALVORIA_WINDOWS_LIBRARIES}" "-Dversion=${PROJECT_VERSION}"
            "-Drelease_key_file=${HALVORIA_RELEASE_KEY_FILE}" "-Drelease_key=${PROJECT_SOURCE_DIR}/scripts/release-key"
            -P "${PROJECT_SOURCE_DIR}/cmake/PackWindows.cmake"
    DEPENDS halvoria VERBATIM)
