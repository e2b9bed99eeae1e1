#include "veldra-engine/render/material.hpp"

#include "veldra-base/fatal.hpp"

#include <fmt/format.h>

namespace veldra {

MaterialDescription StandardMaterial::describe() const {
    return {.base = *this};
}

Shader::Shader(const EmbeddedFiles& files, std::string_view name) : file_(files.find(name)) {
    if (!file_) fatal(fmt::format("no shader is called {}", name));
}

} // namespace veldra
