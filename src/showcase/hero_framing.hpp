// How the studio frames a hero: from its rough size, and tighter from the outline in its rendered picture.
#pragma once

#include "base/hero_framed.hpp"
#include "base/prelude.hpp"
#include "veldra-base/bytes.hpp"
#include "veldra-base/math.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace veldra {
struct Image;
}

namespace halvoria {

/// The studio picture, in pixels. The camera's aspect follows it.
inline constexpr std::uint32_t studio_width = 540;
inline constexpr std::uint32_t studio_height = 720;
inline constexpr float studio_aspect = float(studio_width) / float(studio_height);
/// Radians, vertical.
inline constexpr float studio_fov = 0.52f;
/// Yards below the world origin, out of every other camera's reach.
inline constexpr float studio_floor = -600.0f;

/// A hero's rough size in yards, from its skeleton or its mesh bounds.
struct HeroSize {
    float height = 0.0f;
    float width = 0.0f;
};

/// Where the studio camera stands and what it looks at.
struct StudioView {
    Vec3 position{0.0f};
    Vec3 direction{0.0f, 0.0f, -1.0f};
};

/// The frame height of the rough framing: room below the feet, above the head and beside the shoulders.
float rough_frame_height(HeroSize size);

/// The camera for a hero framed only from its size.
StudioView rough_view(HeroSize size);

/// The camera for a settled picture: it looks slightly up at the hero.
StudioView framed_view(const HeroFramed& framed);

/// The framing when the picture never settles.
HeroFramed fallback_framing(HeroSize size);

/// The rows and columns of the hero's pixels in a studio picture.
struct Outline {
    std::uint32_t top = 0;
    std::uint32_t bottom = 0;
    std::uint32_t left = 0;
    std::uint32_t right = 0;

    bool touches_edge() const;
};

/// The hero's outline in a read-back of `studio_height` rows; nothing when the picture is short, or the hero covers
/// fewer than 8 rows.
std::optional<Outline> find_outline(ByteView pixels);

/// A tighter framing from the outline of a picture that was taken with the rough framing of `size`.
HeroFramed outline_framing(const Outline& outline, HeroSize size);

/// Two framings agree closely enough that the picture has settled.
bool settled(const HeroFramed& previous, const HeroFramed& latest);

/// A square picture of the hero's head from a studio read-back; nothing when the hero cannot be found in it.
std::optional<Image> hero_portrait(ByteView pixels);

/// A bone of the skeleton, as the size estimate needs it.
struct KeyBone {
    std::int32_t key_bone_id = -1;
    Vec3 pivot{0.0f};
};

/// The size from a model's skeleton, in model units times `display_scale` and `world_scale`; nothing when the
/// skeleton gives no plausible height.
std::optional<HeroSize> skeleton_size(std::span<const KeyBone> bones, std::size_t hero, float display_scale,
                                      float world_scale);

/// Keeps a measured size within what any hero may be.
HeroSize clamped_size(HeroSize size);

} // namespace halvoria
