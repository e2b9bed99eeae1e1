# The folder a Windows player unpacks, its zip, and the release that the self-updater downloads.
#
# Everything is linked into halvoria.exe but the libraries under the LGPL, which stay DLLs beside it so that a player
# may replace them. With HALVORIA_RELEASE_KEY_FILE set (the secret key of releases, see scripts/release-key), the
# target also writes release/update.json with the program beside it, as an update channel serves them.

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

set(package "${PROJECT_BINARY_DIR}/Halvoria")
set(zip "Halvoria-${build_id}-windows-x64.zip")
set(release_commands "")
if(HALVORIA_RELEASE_KEY_FILE)
    set(release "${PROJECT_BINARY_DIR}/release")
    set(release_commands
        COMMAND "${CMAKE_COMMAND}" -E rm -rf "${release}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${release}"
        COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:halvoria>" "${release}/"
        COMMAND "${PROJECT_SOURCE_DIR}/scripts/release-key" sign "${HALVORIA_RELEASE_KEY_FILE}"
                "${release}/halvoria.exe" "${PROJECT_VERSION}" "${build_stamp}" > "${release}/update.json")
endif()

add_custom_target(windows-package
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${package}" "${PROJECT_BINARY_DIR}/${zip}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${package}/licences"
    COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:halvoria>" ${windows_dlls} "${package}/"
    COMMAND "${CMAKE_COMMAND}" -E copy_directory "${HALVORIA_WINDOWS_LIBRARIES}/share/licences" "${package}/licences"
    COMMAND "${CMAKE_COMMAND}" -E tar cf "${zip}" --format=zip Halvoria
    ${release_commands}
    WORKING_DIRECTORY "${PROJECT_BINARY_DIR}" DEPENDS halvoria VERBATIM
    COMMENT "Packing ${zip}")
