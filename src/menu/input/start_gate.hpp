// When a requested start may leave the menu: once the course that the choice asks for stands complete.
#pragma once

#include "base/built_from.hpp"

#include <optional>

namespace halvoria::menu {

/// The built course as far as the start cares.
struct CourseBuild {
    /// What the standing course was built from; none before the first build.
    std::optional<course::BuiltFrom> built{};
    /// Whether a course stands at all.
    bool exists = false;
    /// The share of its pieces whose model has answered.
    float fraction = 0.0f;
};

struct GateState {
    /// Enter the countdown now.
    bool go = false;
    /// What the start curtain shows; none without a start.
    std::optional<float> progress{};
};

/// The curtain's share while the wanted course is not yet the standing one, and where it starts once it is.
inline constexpr float waiting_progress = 0.1f;
inline constexpr float matched_progress = 0.25f;

GateState start_gate(bool requested, const course::BuiltFrom& wanted, const CourseBuild& build);

} // namespace halvoria::menu
