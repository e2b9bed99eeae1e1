#pragma once

#include "veldra-base/math.hpp"

namespace veldra {

/// World of Warcraft space (x north, y west, z up) to engine space (y up).
inline Vec3 wow_to_engine(Vec3 wow) {
    return {-wow.y, wow.z, -wow.x};
}

inline Vec3 engine_to_wow(Vec3 engine) {
    return {-engine.z, -engine.x, engine.y};
}

/// The same turn, about the converted axis.
inline Quat wow_to_engine(Quat wow) {
    return quat_from_xyzw(-wow.y, wow.z, -wow.x, wow.w);
}

/// `wow_to_engine` as a rotation.
inline Quat wow_to_engine_rotation() {
    return quat_from_xyzw(-0.5f, 0.5f, 0.5f, 0.5f);
}

} // namespace veldra
