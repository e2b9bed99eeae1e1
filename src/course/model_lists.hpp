#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace halvoria::course {

/// A model that the layout may place, with the scales at which it has a useful size.
struct ModelChoice {
    std::uint32_t fdid = 0;
    float scale_min = 1.0f;
    float scale_max = 1.0f;
    /// Chance relative to the other entries of its list.
    float weight = 1.0f;
};

/// A constant list of models. Its order and weights decide which course a seed gives, so both are fixed for good.
using ModelList = std::span<const ModelChoice>;

/// The three families of pieces, in one style.
struct PieceSet {
    /// Small tops to hop across.
    ModelList crates;
    /// Long, narrow tops to balance along.
    ModelList beams;
    /// Long, wide tops to run along.
    ModelList decks;
};

/// The platform that a laid-out course starts and ends on.
inline constexpr std::uint32_t dock_model = 190088;
inline constexpr std::uint32_t launch_pad_model = 2967733;

inline constexpr std::array start_docks{ModelChoice{dock_model, 0.6f, 0.6f}};
inline constexpr std::array summit_docks{ModelChoice{dock_model, 0.35f, 0.35f}};
inline constexpr std::array launch_pads{ModelChoice{launch_pad_model, 0.32f, 0.32f}};

/// Models laid across a deck to be jumped. They are scaled to the deck's width, whatever their range says.
inline constexpr std::array hurdles{ModelChoice{.fdid = 189469, .weight = 1.5f}, ModelChoice{190087},
                                    ModelChoice{189510}, ModelChoice{189226}, ModelChoice{198096}};

/// Pieces of no particular theme, mixed into every section.
extern const PieceSet general_pieces;

extern const PieceSet frost_pieces;
extern const PieceSet fire_pieces;
extern const PieceSet arcane_pieces;
extern const PieceSet shadow_pieces;

} // namespace halvoria::course
