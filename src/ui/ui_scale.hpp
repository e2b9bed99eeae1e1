#pragma once

#include "base/prelude.hpp"
#include "veldra-base/math.hpp"
#include "veldra-engine/assets/assets.hpp"
#include "veldra-engine/ecs/change.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-engine/ui/node.hpp"
#include "veldra-engine/window/window.hpp"

namespace halvoria {

struct ShotTarget;

/// The view for which the screens were drawn, in logical pixels; they keep its proportions on any other.
inline constexpr Vec2 design_view{1920.0f, 1040.0f};
inline constexpr float least_ui_scale = 0.55f;
inline constexpr float greatest_ui_scale = 2.0f;

/// The interface scale for a view of this many logical pixels; nothing for a view without area.
std::optional<float> interface_scale(Vec2 view);

/// System: follows the size of the window, or of the picture that a hidden run draws instead. Changes below half a
/// percent are let be, so that a drag does not lay out every frame.
void ui_scale(const Window* window, const ShotTarget* shot, const Assets<Image>* images, Mut<UiScale> scale);

} // namespace halvoria
