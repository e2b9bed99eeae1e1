# Files that travel inside the program. See veldra-base/embedded.hpp for the reading side.

# Defines `EmbeddedFiles veldra::embedded::<function>()` in `target`. The remaining arguments are `name=path` pairs.
function(embed_files target function)
    set(entries ${ARGN})
    list(SORT entries)
    set(text "#include \"veldra-base/embedded.hpp\"\n\n")
    set(table "")
    set(paths "")
    set(count 0)
    foreach(entry IN LISTS entries)
        string(REGEX MATCH "^([^=]+)=(.+)$" _ "${entry}")
        set(symbol "${function}_${count}")
        # Four-byte alignment lets compiled shaders be handed to Vulkan in place.
        string(APPEND text "asm(R\"(.section .rodata\n.balign 4\n${symbol}: .incbin \"${CMAKE_MATCH_2}\"\n"
                           "${symbol}_end:\n.text)\");\n"
                           "extern \"C\" const std::uint8_t ${symbol}[], ${symbol}_end[];\n")
        string(APPEND table "        {\"${CMAKE_MATCH_1}\", {${symbol}, ${symbol}_end}},\n")
        list(APPEND paths "${CMAKE_MATCH_2}")
        math(EXPR count "${count} + 1")
    endforeach()
    string(APPEND text "\nnamespace veldra::embedded {\nEmbeddedFiles ${function}() {\n"
                       "    static const std::array<EmbeddedFile, ${count}> files{{\n${table}    }};\n"
                       "    return EmbeddedFiles{files};\n}\n}\n")

    # The compiler never reads the embedded files, so a compiler cache would serve the old object after an edit.
    # Including their digests makes it see the difference.
    set(source "${CMAKE_CURRENT_BINARY_DIR}/${function}.cpp")
    set(digests "${CMAKE_CURRENT_BINARY_DIR}/${function}.digests")
    file(CONFIGURE OUTPUT "${source}" CONTENT "#include <array>\n#include \"${function}.digests\"\n${text}" @ONLY)
    add_custom_command(OUTPUT "${digests}"
        COMMAND "${CMAKE_COMMAND}" -E echo "#if 0" > "${digests}"
        COMMAND "${CMAKE_COMMAND}" -E sha1sum "${source}" ${paths} >> "${digests}"
        COMMAND "${CMAKE_COMMAND}" -E echo "#endif" >> "${digests}"
        DEPENDS "${source}" ${paths} COMMENT "Hashing the files of ${function}" VERBATIM)
    set_source_files_properties("${source}" PROPERTIES OBJECT_DEPENDS "${digests}")
    target_sources(${target} PRIVATE "${source}")
endfunction()

# Compiles the shaders below the current folder and appends them to the list `entries`, each under its file name.
# Those in tests folders are left out; with the argument OF_TESTS, only they are taken.
function(compile_shaders entries)
    file(GLOB_RECURSE shaders CONFIGURE_DEPENDS *.vert *.frag *.comp)
    if("OF_TESTS" IN_LIST ARGN)
        list(FILTER shaders INCLUDE REGEX "/tests/[^/]+$")
    else()
        list(FILTER shaders EXCLUDE REGEX "/tests/[^/]+$")
    endif()
    file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/shaders")
    foreach(shader IN LISTS shaders)
        cmake_path(GET shader FILENAME name)
        set(binary "${CMAKE_CURRENT_BINARY_DIR}/shaders/${name}.spv")
        add_custom_command(OUTPUT "${binary}"
            COMMAND "${GLSLC}" --target-env=vulkan1.3 -O -Werror -I "${PROJECT_SOURCE_DIR}/libs"
                    -MD -MF "${binary}.d" -o "${binary}" "${shader}"
            DEPENDS "${shader}" DEPFILE "${binary}.d" COMMENT "Compiling shader ${name}" VERBATIM)
        list(APPEND ${entries} "${name}=${binary}")
    endforeach()
    set(${entries} ${${entries}} PARENT_SCOPE)
endfunction()

# Appends the files below `folder` to the list `entries`, each under its path inside the folder.
function(collect_files entries folder)
    file(GLOB_RECURSE names CONFIGURE_DEPENDS RELATIVE "${folder}" "${folder}/*")
    foreach(name IN LISTS names)
        list(APPEND ${entries} "${name}=${folder}/${name}")
    endforeach()
    set(${entries} ${${entries}} PARENT_SCOPE)
endfunction()
