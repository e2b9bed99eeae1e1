// Fitting a picture to a node like a cover: it fills the node, and what sticks out is cropped evenly.
#pragma once

#include "base/prelude.hpp"
#include "veldra-base/math.hpp"

namespace veldra {
struct Image;
}

namespace halvoria {

/// The rows of a picture that hold its artwork, from `top` to `bottom` (exclusive), in pixels from the top.
struct Band {
    float top = 0.0f;
    float bottom = 0.0f;

    bool operator==(const Band&) const = default;
};

/// The part of a `picture` of rows `band` that covers a node of `node` size, centred on the band's centre.
Rect cover_crop(Vec2 picture, Band band, Vec2 node);

/// The same for the whole picture.
Rect cover_crop(Vec2 picture, Vec2 node);

/// The band of opaque rows of an RGBA picture, less one row at each edge; the whole picture when it holds no pixels
/// in memory or no band worth cutting.
Band opaque_band(const Image& picture);

} // namespace halvoria
