#pragma once

namespace halvoria {

/// Component of a hero model whose picture has settled: the frame the studio camera fits to it, in yards.
struct HeroFramed {
    /// The height that fills the picture.
    float frame_height = 0.0f;
    /// The picture's centre, above the studio floor.
    float centre_y = 0.0f;
    /// The picture's centre, sideways from the model.
    float centre_x = 0.0f;

    bool operator==(const HeroFramed&) const = default;
};

} // namespace halvoria
