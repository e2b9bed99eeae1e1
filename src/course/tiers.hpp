#pragma once

#include "course/model_lists.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace halvoria::course {

/// The moves that a laid-out route is strung together from. The last three are the set pieces.
enum class StepKind : std::uint8_t { Hop, Zigzag, Beam, Deck, Stairs, Drop, UpDown, Launch, Ride, Gallop };

std::string_view step_kind_name(StepKind kind);

struct StepChoice {
    StepKind kind = StepKind::Hop;
    /// Chance relative to the other entries of its list.
    float weight = 1.0f;
};

/// Heights, in yards, by which a jump may land above its take-off.
struct RiseRange {
    float min = 0.0f;
    float max = 0.0f;
};

/// What the steps of one section are built from.
struct StepParams {
    PieceSet pieces;
    ModelList run_pieces;
    /// Low blocks, set side by side to be walked up.
    ModelList stairs;
    RiseRange rise;
};

/// One of the difficulties that a layout passes through from its first section to its last.
struct LayoutTier {
    std::span<const StepChoice> steps;
    StepParams params;
};

inline constexpr std::size_t tier_count = 5;

/// Easiest first.
extern const std::array<LayoutTier, tier_count> layout_tiers;

} // namespace halvoria::course
