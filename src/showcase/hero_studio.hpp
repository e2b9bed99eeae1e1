// What the hero showcase gives the menus: the studio's picture of the shown hero and a portrait of every hero.
#pragma once

#include "shell/prelude.hpp"
#include "shell/race_choice.hpp"
#include "veldra-engine/assets/handle.hpp"

#include <array>
#include <cstddef>
#include <optional>

namespace veldra {
struct Image;
}

namespace halvoria {

/// Resource: the studio's pictures.
struct HeroStudio {
    /// The head portrait of each hero, by hero index; empty until the studio has framed that hero.
    std::array<Handle<Image>, hero_count> pictures{};
    /// The shown hero, 540 by 720, rendered live.
    Handle<Image> target{};
};

/// Resource: the hero under the pointer in the menu, shown instead of the chosen one.
struct HeroPreview {
    std::optional<std::size_t> hero{};

    bool operator==(const HeroPreview&) const = default;
};

} // namespace halvoria
