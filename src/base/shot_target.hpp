#pragma once

#include "base/prelude.hpp"
#include "veldra-engine/assets/handle.hpp"
#include "veldra-engine/render/image.hpp"

namespace halvoria {

/// Resource: the picture that the cameras draw into instead of the window. It exists only in hidden or sized runs.
struct ShotTarget {
    Handle<Image> image;
};

} // namespace halvoria
