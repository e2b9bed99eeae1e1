/*
 * Meters a picture into one brightness, the mean log2 luminance of its middle ranks, and eases the
 * exposure towards what that brightness calls for. The result of `meter` is what `adapt` takes,
 * and `adapt` looks the compensation up on the curve. Neither keeps state, so the caller holds the
 * exposure and passes it in again for the next step.
 */
#include "veldra-engine/render/auto_exposure.hpp"

#include <array>

namespace veldra {
namespace {

constexpr std::size_t histogram_bins = 128;

float luminance(Vec3 color) {
    return dot(color, Vec3(0.2126f, 0.7152f, 0.0722f));
}

} // namespace

std::optional<CompensationCurve> CompensationCurve::from_points(std::vector<Vec2> points) {
    const bool finite = std::ranges::all_of(points, [](Vec2 point) { return is_finite(point); });
    // Equal brightnesses pass the check, so two points can form a vertical step; at that
    // brightness `at` gives the later one.
    if (points.size() < 2 || !finite || !std::ranges::is_sorted(points, {}, [](Vec2 point) { return point.x; })) {
        return std::nullopt;
    }
    CompensationCurve curve;
    curve.points_ = std::move(points);
    return curve;
}

float CompensationCurve::at(float brightness) const {
    if (points_.empty()) return 0;
    // The search is for a strictly greater x, so `before.x <= brightness < after->x` holds below
    // and `inverse_lerp` never sees a span of zero.
    const auto after = std::ranges::find_if(points_, [&](Vec2 point) { return point.x > brightness; });
    if (after == points_.begin()) return after->y;
    const Vec2 before = *std::prev(after);
    if (after == points_.end()) return before.y;
    return lerp(before.y, after->y, inverse_lerp(before.x, after->x, brightness));
}

float AutoExposure::meter(std::span<const Vec3> pixels) const {
    std::array<float, histogram_bins> shares{};
    constexpr float last_bin = histogram_bins - 1;
    for (const Vec3& pixel : pixels) {
        const float place = inverse_lerp(min_brightness, max_brightness, std::log2(luminance(pixel)));
        // Black has a log2 of minus infinity and a negative luminance gives NaN; both fail `place
        // > 0` and land in bin 0, so the cast stays in range.
        const float bin = place > 0 ? std::min(place, 1.0f) * last_bin + 0.5f : 0;
        shares[static_cast<std::size_t>(bin)] += 1.0f / static_cast<float>(pixels.size());
    }

    float rank = 0;
    float counted = 0;
    float sum = 0;
    for (std::size_t bin = 0; bin < histogram_bins; ++bin) {
        // The part of this bin's ranks that lies within the filter. With the default filter, a bin
        // that spans ranks 0.05 to 0.25 keeps 0.25 - 0.1 = 0.15.
        const float kept = std::max(std::min(rank + shares[bin], filter_high) - std::max(rank, filter_low), 0.0f);
        sum += kept * static_cast<float>(bin);
        counted += kept;
        rank += shares[bin];
    }
    return counted > 0 ? lerp(min_brightness, max_brightness, sum / counted / last_bin) : min_brightness;
}

float AutoExposure::adapt(float exposure, float brightness, float seconds) const {
    const float goal = compensation.at(brightness) - brightness;
    const float speed = goal > exposure ? speed_brighten : speed_darken;
    const float gap = std::abs(goal - exposure);
    // With the default 1.5 EV, a gap of 0.75 halves the speed. A distance of zero fails the
    // comparison, so nothing is divided by it.
    const float easing = gap < exponential_transition_distance ? gap / exponential_transition_distance : 1;
    return move_towards(exposure, goal, speed * easing * seconds);
}

} // namespace veldra
