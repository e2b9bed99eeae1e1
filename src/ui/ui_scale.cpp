/*
 * Derives one scale factor from the view's size and writes it to the interface only when it
 * differs noticeably.
 */
#include "ui/ui_scale.hpp"

#include "base/shot_target.hpp"

#include <cmath>

namespace halvoria {
namespace {

constexpr float least_scale_change = 0.005f;

} // namespace

std::optional<float> interface_scale(Vec2 view) {
    if (view.x < 1.0f || view.y < 1.0f) return std::nullopt;
    const Vec2 ratio = view / design_view;
    // The tighter side decides, so nothing overflows: 960 by 1040 gives min(0.5, 1.0) = 0.5, which
    // is raised to 0.55.
    return std::clamp(std::min(ratio.x, ratio.y), least_ui_scale, greatest_ui_scale);
}

void ui_scale(const Window* window, const ShotTarget* shot, const Assets<Image>* images, Mut<UiScale> scale) {
    // The picture wins over the window when both exist.
    const Image* picture = shot && images ? images->get(shot->image) : nullptr;
    if (!picture && !window) return;
    const auto wanted = interface_scale(picture ? Vec2(picture->size()) : window->logical_size());
    if (wanted && std::abs(*wanted - scale->factor) > least_scale_change) scale.edit().factor = *wanted;
}

} // namespace halvoria
