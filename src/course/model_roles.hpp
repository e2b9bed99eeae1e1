#pragma once

#include "course/model_lists.hpp"

#include <cstdint>
#include <vector>

namespace halvoria::course {

struct Theme;

/// The job that a model does in a laid-out course.
enum class ModelRole : std::uint8_t { StartDock, SummitDock, LaunchPad, Crate, Beam, Deck, Stair, RunPiece, Hurdle };

/// One appearance of a model in one of the layout's lists.
struct ModelUse {
    ModelChoice model;
    ModelRole role = ModelRole::Crate;
    /// The theme whose piece set lists it; null for the general lists and the tiers.
    const Theme* theme = nullptr;
};

/// Every entry of every list that a layout draws from, on any site. A model may appear in several roles.
std::vector<ModelUse> layout_model_uses();

/// The FileDataIDs of `layout_model_uses`, ascending and unique.
std::vector<std::uint32_t> layout_model_ids();

} // namespace halvoria::course
