#pragma once

#include "standin/art/canvas.hpp"
#include "standin/content/content.hpp"
#include "standin/content/sites/moods.hpp"

#include <string>
#include <string_view>

namespace standin::sites {

/// Adds the files of one mood, under "world/sites/<mood>/".
struct SiteKit {
    Content& content;
    const MoodLook& look;

    /// `name` with its extension.
    [[nodiscard]] std::string path(std::string_view name) const;

    /// A square painted texture, `name` without its extension; a name used before gives the earlier one.
    [[nodiscard]] std::uint32_t texture(std::string_view name, art::Paint paint, std::uint32_t size) const;
};

} // namespace standin::sites
