/*
 * Finds the two stops around a position and mixes their colours; positions outside the stops take
 * the nearest end's colour.
 */
#include "veldra-engine/ui/gradient.hpp"

namespace veldra {

Color gradient_color(std::span<const ColorStop> stops, float at) {
    if (stops.empty()) return Color::transparent;
    const auto next = std::ranges::find_if(stops, [at](const ColorStop& stop) { return stop.at > at; });
    if (next == stops.begin()) return stops.front().color;
    if (next == stops.end()) return stops.back().color;

    const ColorStop& previous = *(next - 1);
    const float hint = std::clamp(previous.hint, 0.001f, 0.999f);
    // The exponent makes the share 0.5 at the hint: for 0.25 it is 0.5, and 0.25 to that power is
    // 0.5.
    const float share = std::pow(inverse_lerp(previous.at, next->at, at), std::log(0.5f) / std::log(hint));
    const float alpha = lerp(previous.color.a, next->color.a, share);
    // Weighting by alpha keeps a transparent stop's hue out.
    const float hue_share = alpha > 0.0f ? share * next->color.a / alpha : share;
    return mix_oklab(previous.color, next->color, hue_share).with_alpha(alpha);
}

} // namespace veldra
