# How a folder of sources becomes a library and its tests. Sources are found by their place, not listed.

if(WIN32)
    set(foreign_os linux)
else()
    set(foreign_os windows)
endif()

# Two precompiled headers serve the whole build. They hold third-party headers only, so they never go stale.
set(precompiled_headers
    <algorithm> <array> <atomic> <bit> <chrono> <cmath> <cstdint> <cstring> <deque> <expected> <filesystem>
    <functional> <limits> <map> <memory> <mutex> <numbers> <numeric> <optional> <ranges> <set> <span> <string>
    <string_view> <thread> <tuple> <unordered_map> <unordered_set> <utility> <variant> <vector>
    <boost/unordered/unordered_flat_map.hpp> <boost/unordered/unordered_flat_set.hpp> <fmt/format.h>
    <glm/glm.hpp> <glm/gtc/quaternion.hpp> <glm/gtc/matrix_transform.hpp>)
add_compile_definitions(GLM_FORCE_CTOR_INIT GLM_FORCE_DEPTH_ZERO_TO_ONE GLM_ENABLE_EXPERIMENTAL)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GLM 0.9.9 uses compound assignments to volatile values, which C++20 deprecated.
    add_compile_options(-Wno-volatile)
endif()

file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/precompiled.cpp" CONTENT "")
add_library(precompiled OBJECT "${PROJECT_BINARY_DIR}/precompiled.cpp")
target_precompile_headers(precompiled PRIVATE ${precompiled_headers})

# Tests spend their time in the optimised libraries; optimising their own code would only slow the build.
add_library(precompiled-tests OBJECT "${PROJECT_BINARY_DIR}/precompiled.cpp")
target_precompile_headers(precompiled-tests PRIVATE ${precompiled_headers} <gtest/gtest.h> <gmock/gmock.h>)
target_compile_options(precompiled-tests PRIVATE -O0)
target_link_libraries(precompiled-tests PRIVATE dep::gtest)

# Sets `sources` and `test_sources` to the files below `folder`.
function(find_sources folder)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${folder}/*.cpp")
    list(FILTER found EXCLUDE REGEX "(^|/)os/${foreign_os}/")
    set(tests ${found})
    list(FILTER found EXCLUDE REGEX "(^|/)tests/")
    list(FILTER tests INCLUDE REGEX "(^|/)tests/")
    set(sources ${found} PARENT_SCOPE)
    set(test_sources ${tests} PARENT_SCOPE)
endfunction()

function(use_precompiled_headers target)
    target_precompile_headers(${target} REUSE_FROM precompiled)
endfunction()

function(add_static_library name)
    add_library(${name} STATIC "${PROJECT_BINARY_DIR}/precompiled.cpp" ${ARGN})
    use_precompiled_headers(${name})
endfunction()

# Sanitized test runs, and the programs that they start, take the suppressions of reports inside system libraries.
set(test_environment "")
if(HALVORIA_SANITIZE)
    set(suppressions "${PROJECT_SOURCE_DIR}/tools/sanitizers")
    list(APPEND test_environment "LSAN_OPTIONS=suppressions=${suppressions}/lsan.supp"
         "TSAN_OPTIONS=suppressions=${suppressions}/tsan.supp")
    find_library(software_vulkan_driver vulkan_lvp)
    if(software_vulkan_driver AND HALVORIA_SANITIZE MATCHES "address")
        # The leak check runs after the Vulkan loader has unloaded the driver; loaded from the start, it stays.
        list(APPEND test_environment "LD_PRELOAD=${software_vulkan_driver}")
    endif()
endif()

# A GoogleTest program whose cases CTest runs one by one. Cases of a suite named `Standin...` run after the
# stand-in installation has been written, and find it through standin/testing/installation.hpp.
function(add_test_program name)
    cmake_parse_arguments(arg "" "" "SOURCES;USES" ${ARGN})
    if(NOT arg_SOURCES)
        return()
    endif()
    add_executable(${name} ${arg_SOURCES})
    target_compile_options(${name} PRIVATE -O0)
    target_precompile_headers(${name} REUSE_FROM precompiled-tests)
    # GoogleTest's main goes first: SDL's libraries name MinGW's runtime, whose own main would call a WinMain.
    target_link_libraries(${name} PRIVATE dep::gtest ${arg_USES} standin-writers)
    if(WIN32)
        # Unoptimised, MinGW's GCC 12 emits its own copy of the inline std::type_info::operator==, which the static
        # libstdc++ also defines; the two are the same function.
        target_link_options(${name} PRIVATE -Wl,--allow-multiple-definition)
    endif()
    # The discovery takes the environment apart at its semicolons, so the cases start through `env` instead.
    if(test_environment)
        set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR env ${test_environment})
    endif()
    gtest_discover_tests(${name} TEST_PREFIX "${name}/" TEST_FILTER "-Standin*" NO_PRETTY_VALUES
                         DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
    gtest_discover_tests(${name} TEST_PREFIX "${name}/" TEST_FILTER "Standin*" NO_PRETTY_VALUES
                         DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES TIMEOUT 1200 FIXTURES_REQUIRED standin)
endfunction()
include(GoogleTest)

# The library in the current folder, and `<name>-tests` from the tests folders below it.
# USES are the libraries that its headers need, PRIVATE those that only its sources need.
function(veldra_library name)
    cmake_parse_arguments(arg "" "" "USES;PRIVATE;TESTS_USE" ${ARGN})
    find_sources("${CMAKE_CURRENT_SOURCE_DIR}")
    add_static_library(${name} ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/libs")
    target_link_libraries(${name} PUBLIC ${arg_USES} PRIVATE ${arg_PRIVATE})
    add_test_program(${name}-tests SOURCES ${test_sources} USES ${name} ${arg_TESTS_USE})
endfunction()
