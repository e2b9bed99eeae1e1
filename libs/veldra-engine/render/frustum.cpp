/*
 * Reads the view planes off the rows of a clip matrix and scales their normals to unit length.
 */
#include "veldra-engine/render/frustum.hpp"

namespace veldra {

Frustum Frustum::from_clip(const Mat4& clip_from_world, Vec4 far_plane) {
    const Mat4 rows = transpose(clip_from_world);
    const auto unit = [](Vec4 plane) { return plane / length(Vec3(plane)); };
    // Inside means -w <= x <= w, so row 3 plus row 0 is the left plane. Depth is reversed, so the
    // near plane is z <= w.
    return {{unit(rows[3] + rows[0]), unit(rows[3] - rows[0]), unit(rows[3] + rows[1]), unit(rows[3] - rows[1]),
             unit(rows[3] - rows[2]), far_plane}};
}

} // namespace veldra
