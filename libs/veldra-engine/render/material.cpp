/*
 * Describes a standard surface for the renderer and looks shaders up by name among embedded files.
 */
#include "veldra-engine/render/material.hpp"

#include "veldra-base/fatal.hpp"
#include "veldra-base/math.hpp"

#include <fmt/format.h>

namespace veldra {

MaterialDescription StandardMaterial::describe() const {
    return {.base = *this};
}

Vec3 StandardMaterial::specular() const {
    // A reflectance of 0.5 gives 0.16 * 0.25 = 0.04, and 1 gives 0.16.
    return Vec3(specular_tint.to_linear()) * (0.16f * square(reflectance));
}

Shader::Shader(const EmbeddedFiles& files, std::string_view name) : file_(files.find(name)) {
    if (!file_) fatal(fmt::format("no shader is called {}", name));
}

} // namespace veldra
