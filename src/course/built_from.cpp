/*
 * Writes a request as a short text of its form and site, with the seed or build where the form has
 * one.
 */
#include "base/built_from.hpp"

#include <utility>

#include <fmt/format.h>

namespace halvoria::course {

std::string to_string(const BuiltFrom& request) {
    const std::string_view site = site_name(request.site);
    switch (request.form) {
    case BuiltFrom::Form::Level: return fmt::format("Level({})", site);
    case BuiltFrom::Form::Seed: return fmt::format("Seed({}, {})", request.seed, site);
    case BuiltFrom::Form::Custom: return fmt::format("Custom({}, {})", site, request.build);
    }
    // Reaching this with another form value is undefined behaviour.
    std::unreachable();
}

} // namespace halvoria::course
