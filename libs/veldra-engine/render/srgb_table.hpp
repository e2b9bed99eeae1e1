#pragma once

#include "veldra-engine/render/color.hpp"

#include <array>
#include <cstddef>

namespace veldra {

/// `srgb_to_linear` to within 1e-5 and several times as fast, for code that converts thousands of colours a frame.
class SrgbTable {
public:
    static const SrgbTable& get() {
        static const SrgbTable table;
        return table;
    }

    float to_linear(float value) const {
        if (!(value >= 0.0f && value <= 1.0f)) return srgb_to_linear(value);
        const float place = value * steps;
        const auto below = static_cast<int>(place);
        const float* const ends = values_.data() + below;
        return lerp(ends[0], ends[1], place - static_cast<float>(below));
    }

    Vec3 to_linear(Vec3 rgb) const { return {to_linear(rgb.x), to_linear(rgb.y), to_linear(rgb.z)}; }

private:
    static constexpr std::size_t steps = 256;

    SrgbTable() {
        for (std::size_t i = 0; i < values_.size(); ++i)
            values_[i] = srgb_to_linear(static_cast<float>(i) / steps);
    }

    /// With one entry beyond 1, so that white needs no special case.
    std::array<float, steps + 2> values_{};
};

} // namespace veldra
