#pragma once

namespace halvoria {

/// Component: the entity's hero picture has been framed, its model measured and the camera fitted.
struct HeroFramed {};

} // namespace halvoria
