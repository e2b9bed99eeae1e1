# What a publisher decides when building the game. The values reach the code through src/shell/build_info.hpp.

set(HALVORIA_DOMAIN "halvoria.invalid" CACHE STRING "Domain of the game's own server")
set(HALVORIA_UPDATE_KEY "" CACHE STRING "Ed25519 public key of releases, in hexadecimal; without it no update is accepted")
set(HALVORIA_BUILD_STAMP "" CACHE STRING "Number that orders releases; by default the Unix time of the last commit")
set(HALVORIA_BUILD_ID "" CACHE STRING "Twelve hexadecimal digits that name the build; by default derived from the stamp")
set(HALVORIA_SANITIZE "" CACHE STRING "Sanitizers to build with, as for -fsanitize")
option(HALVORIA_FUZZ "Build the libFuzzer driver (needs clang)" OFF)

set(build_stamp "${HALVORIA_BUILD_STAMP}")
if(NOT build_stamp)
    execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                    OUTPUT_VARIABLE build_stamp OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT build_stamp)
    # A source archive has no history. Zero is no choice: it would switch the updater off.
    file(TIMESTAMP "${PROJECT_SOURCE_DIR}/CMakeLists.txt" build_stamp "%s" UTC)
endif()

set(build_id "${HALVORIA_BUILD_ID}")
if(NOT build_id)
    string(SHA256 build_id "halvoria ${PROJECT_VERSION} ${build_stamp}")
    string(SUBSTRING "${build_id}" 0 12 build_id)
endif()
