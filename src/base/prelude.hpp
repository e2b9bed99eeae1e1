#pragma once

namespace veldra {}

namespace halvoria {

// The game speaks the engine's language everywhere: `Query`, `Vec3`, `Color`, `render::Unit`.
using namespace veldra;

} // namespace halvoria
