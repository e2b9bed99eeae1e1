/*
 * Names a mood's files and paints its textures.
 */
#include "standin/content/sites/site_files.hpp"

#include "standin/content/add_files.hpp"

#include <fmt/format.h>

namespace standin::sites {

std::string SiteKit::path(std::string_view name) const {
    return fmt::format("world/sites/{}/{}", look.name, name);
}

std::uint32_t SiteKit::texture(std::string_view name, art::Paint paint, std::uint32_t size) const {
    // Holds its own paint and size, so it stays valid after this call returns.
    const auto painted = [paint = std::move(paint), size] {
        return art::Canvas(static_cast<int>(size), static_cast<int>(size), paint).image();
    };
    return add_texture(content, {IdRange::Sites, path(fmt::format("{}.blp", name))}, painted);
}

} // namespace standin::sites
