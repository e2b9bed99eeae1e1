# Writes the build's stamp and id into the sources that carry them, at every build, so that they follow the last
# commit however old the build folder is. Run as a script (cmake -P) with the variables that `build_identity_target`
# hands over. A file whose content stays the same is not touched, so that only a new commit compiles and links anew.

cmake_minimum_required(VERSION 3.25)

set(build_stamp "${HALVORIA_BUILD_STAMP}")
if(NOT build_stamp)
    execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY "${source_dir}"
                    OUTPUT_VARIABLE build_stamp OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT build_stamp)
    # A source archive has no history. Zero is no choice: it would switch the updater off.
    file(TIMESTAMP "${source_dir}/CMakeLists.txt" build_stamp "%s" UTC)
endif()

set(build_id "${HALVORIA_BUILD_ID}")
if(NOT build_id)
    string(SHA256 build_id "halvoria ${version} ${build_stamp}")
    string(SUBSTRING "${build_id}" 0 12 build_id)
endif()

configure_file("${template}" "${output_dir}/build_info.cpp" @ONLY)

# Two builds that trust the test release key and differ only in their stamp, so that the whole-program tests can
# update the one to the other and roll it back.
set(HALVORIA_UPDATE_KEY "${update_test_key}")
set(base_stamp "${build_stamp}")
math(EXPR next_stamp "${build_stamp} + 1000")
foreach(release base next)
    set(build_stamp "${${release}_stamp}")
    configure_file("${template}" "${output_dir}/update_${release}_info.cpp" @ONLY)
endforeach()
file(CONFIGURE OUTPUT "${output_dir}/update_stamps.hpp" @ONLY CONTENT [[#pragma once

#include <cstdint>

// The stamps of the two update builds, as the build wrote them into their programs.
constexpr std::uint64_t update_base_stamp = @base_stamp@;
constexpr std::uint64_t update_next_stamp = @next_stamp@;
]])

# For the Windows package, which names its zip after the id and signs its release with the stamp.
set(build_stamp "${base_stamp}")
file(CONFIGURE OUTPUT "${output_dir}/build_identity.cmake" @ONLY CONTENT [[set(build_id "@build_id@")
set(build_stamp "@build_stamp@")
]])
