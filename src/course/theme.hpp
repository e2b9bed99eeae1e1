#pragma once

#include "course/model_lists.hpp"

#include <array>
#include <cstdint>
#include <string_view>

namespace halvoria::course {

/// A model with the uniform scale that it is shown at.
struct ScaledModel {
    std::uint32_t fdid = 0;
    float scale = 1.0f;
};

/// The look of a course section and the traps that it favours. Texts are German and serve as localisation sources.
struct Theme {
    std::string_view title;
    /// What this theme calls the fire trap.
    std::string_view fire_name;
    /// What this theme calls the floating platform.
    std::string_view float_name;
    /// Null when the layout makes do with its general lists.
    const PieceSet* piece_set = nullptr;
    /// The fire trap's totem, then its fireball.
    std::array<ScaledModel, 2> fire_parts;
    /// Yards by which the totem stands below its line of fire.
    float totem_sink = 0.0f;
    /// Factors on the chance of ice patches, moving platforms and crumbling stones.
    float ice_weight = 0.0f;
    float platform_weight = 0.0f;
    float crumble_weight = 0.0f;
};

inline constexpr Theme frost_theme{
    .title = "Frost",
    .fire_name = "Eiskristall",
    .float_name = "Eisscholle",
    .piece_set = &frost_pieces,
    .fire_parts = {{{1310780, 0.12f}, {166570, 2.0f}}},
    .totem_sink = 0.0f,
    .ice_weight = 2.6f,
    .platform_weight = 0.8f,
    .crumble_weight = 1.0f,
};

inline constexpr Theme water_theme{
    .title = "Wasser",
    .fire_name = "Wassertotem",
    .float_name = "Treibende Plattform",
    .fire_parts = {{{328200, 0.6f}, {167174, 1.6f}}},
    .totem_sink = 1.3f,
    .platform_weight = 1.8f,
    .crumble_weight = 0.6f,
};

inline constexpr Theme fire_theme{
    .title = "Feuer",
    .fire_name = "Feuertotem",
    .float_name = "Schwebeplattform",
    .piece_set = &fire_pieces,
    .fire_parts = {{{126014, 0.7f}, {166129, 1.2f}}},
    .totem_sink = 1.3f,
    .platform_weight = 0.7f,
    .crumble_weight = 1.8f,
};

inline constexpr Theme arcane_theme{
    .title = "Arkan",
    .fire_name = "Arkankristall",
    .float_name = "Schwebeplattform",
    .piece_set = &arcane_pieces,
    .fire_parts = {{{201271, 0.22f}, {963808, 1.3f}}},
    .totem_sink = 1.3f,
    .platform_weight = 2.0f,
    .crumble_weight = 0.8f,
};

inline constexpr Theme shadow_theme{
    .title = "Schatten",
    .fire_name = "Schattenkristall",
    .float_name = "Schwebeplattform",
    .piece_set = &shadow_pieces,
    .fire_parts = {{{202443, 0.25f}, {1955423, 1.0f}}},
    .totem_sink = 1.5f,
    .platform_weight = 1.2f,
    .crumble_weight = 1.5f,
};

inline constexpr std::array all_themes{&frost_theme, &water_theme, &fire_theme, &arcane_theme, &shadow_theme};

} // namespace halvoria::course
