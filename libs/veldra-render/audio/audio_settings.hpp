#pragma once

namespace veldra::render {

/// Resource: linear volume factors. A sound plays at `master` times that of its category.
struct AudioSettings {
    float master = 1.0f;
    float music = 0.5f;
    float ambience = 0.7f;
    float effects = 1.0f;

    bool operator==(const AudioSettings&) const = default;
};

} // namespace veldra::render
