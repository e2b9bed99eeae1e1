#pragma once

#include "base/prelude.hpp"
#include "base/ranks.hpp"
#include "veldra-engine/app/app.hpp"
#include "veldra-engine/assets/handle.hpp"
#include "veldra-engine/render/color.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-engine/tasks/task.hpp"
#include "veldra-engine/ui/builder.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The round badge of a rank: a picture of the game data in a ring of the rank's colour, glowing more the higher the
// rank.
namespace halvoria::badge {

inline constexpr std::size_t rank_count = profile::all_ranks.size();

/// Textures of the game data. Rank i has its large picture at `first_badge_file + 2i` and its small one just after.
inline constexpr std::uint32_t first_badge_file = 2023043;

/// Below this many pixels a badge takes the small picture and a tighter glow.
inline constexpr float small_badge_size = 48.0f;

struct BadgePicture {
    std::size_t rank = 0;
    bool small = false;
    Image image;
};

/// Resource: the pictures, once the game data are open. The task runs once per run of the game.
struct Badges {
    std::array<std::optional<Handle<Image>>, rank_count> pictures{};
    std::array<std::optional<Handle<Image>>, rank_count> small_pictures{};
    std::optional<Task<std::vector<BadgePicture>>> task{};
    bool started = false;
};

/// Component of a badge node.
struct RankBadge {
    std::size_t tier = 0;
    Color colour{};
    bool small = false;
};

/// Component: the badge grows from nothing to `size` pixels, overshooting a little, in 0.7 s of real time.
struct BadgePop {
    float size = 0.0f;
    float progress = 0.0f;
};

/// A badge of `size` pixels square under `parent`.
UiBuilder rank_badge(UiBuilder parent, const profile::Rank& rank, float size);

/// Of the glow around a badge, 0 to 1, at `seconds` of real time.
float badge_glow(std::size_t tier, float seconds);

/// The ring's colour: the rank's own, but a Legend's pulses towards white.
Color ring_colour(std::size_t tier, Color colour, float seconds);

/// The size of a popping badge, as a share of its full size.
float pop_scale(float progress);

struct BadgePlugin {
    void build(App& app);
};

} // namespace halvoria::badge
