#pragma once

#include "course/theme.hpp"

#include <cstdint>

// The models that stand on a course besides its pieces. A fire trap's two parts are in its `Theme`.
namespace halvoria::course {

inline constexpr ScaledModel saw_blade_model{943607, 0.5f};
inline constexpr ScaledModel spike_model{3229894, 0.6f};
inline constexpr ScaledModel ice_sheet_model{166220, 1.0f};
inline constexpr ScaledModel wind_model{194702, 1.0f};
inline constexpr ScaledModel barrel_model{199563, 1.1f};

/// Yards from the middle of the unscaled ice sheet to its rim.
inline constexpr float ice_sheet_half_size = 12.5f;

inline constexpr std::uint32_t summit_marker_model = 4888637;
/// Yards from the middle of the unscaled summit marker to either side.
inline constexpr float summit_marker_half_width = 4.9f;
inline constexpr ScaledModel section_marker_model{632296, 0.12f};

/// The platform that the editor's riding and spinning pieces are made of.
inline constexpr ScaledModel moving_platform_model{1590841, 1.0f};

} // namespace halvoria::course
