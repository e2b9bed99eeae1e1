# Language level, warnings, optimisation and the tools that keep builds short.

# An older compiler would fail on the first use of C++23 with pages of errors, where one line says what to do.
set(oldest_gnu 12)
set(oldest_clang 19)
if((CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS oldest_gnu)
   OR (CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS oldest_clang)
   OR NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    message(FATAL_ERROR "The compiler ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} is too old or unknown: "
                        "run scripts/setup, then build with g++ ${oldest_gnu} or clang ${oldest_clang} or newer.")
endif()

set(CMAKE_CXX_STANDARD 23)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")

# -g1 gives crash reports their file names and lines at almost no cost in build time.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -g1 -DNDEBUG")
set(CMAKE_CXX_FLAGS_DEBUG "-O0 -g -D_GLIBCXX_ASSERTIONS")

# One seed must give the same course on every machine, so no operation may be fused or reordered.
add_compile_options(-ffp-contract=off -fno-math-errno -pthread)
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers)
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(-pthread -Wl,--gc-sections)

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ 12 raises these inside its own std::string, std::vector and std::optional once they are inlined.
    add_compile_options(-Wno-restrict -Wno-maybe-uninitialized -Wno-array-bounds -Wno-stringop-overflow
                        -Wno-stringop-overread -Wno-free-nonheap-object -Wno-nonnull)
    # It takes GLM's small vectors for something too costly to copy.
    add_compile_options(-Wno-range-loop-construct)
    # Without it ccache cannot cache a source that uses a precompiled header.
    add_compile_options(-fpch-preprocess)
else()
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
    # libstdc++ 12 calls its own deprecated functions in std::stable_sort.
    add_compile_options(-Wno-deprecated-declarations)
endif()

if(HALVORIA_SANITIZE)
    set(CMAKE_CXX_FLAGS_RELEASE "-O1 -g1 -fno-omit-frame-pointer")
    add_compile_options(-fsanitize=${HALVORIA_SANITIZE} -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${HALVORIA_SANITIZE})
endif()
if(HALVORIA_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime "${CCACHE}")
endif()

if(WIN32)
    # A player unpacks the program and starts it: the compiler's own runtime goes inside it, not in DLLs beside it.
    add_link_options(-static)
endif()

find_program(MOLD mold)
if(MOLD AND NOT WIN32)
    add_link_options(-fuse-ld=mold)
endif()

# Thin archives only point at their objects, so a changed source does not rewrite a whole library.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_FINISH "")
