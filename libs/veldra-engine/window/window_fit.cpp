#include "veldra-engine/window/window_fit.hpp"

#include <cstdint>

namespace veldra {

IVec2 fit_window(IVec2 wanted, IVec2 room) {
    if (room.x <= 0 || room.y <= 0 || (wanted.x <= room.x && wanted.y <= room.y)) return wanted;
    // In whole numbers, so that the side that decides is the room's exactly.
    const std::int64_t across = std::int64_t{wanted.x} * room.y;
    const std::int64_t down = std::int64_t{wanted.y} * room.x;
    const IVec2 fitted = across >= down ? IVec2(room.x, static_cast<int>(down / wanted.x))
                                        : IVec2(static_cast<int>(across / wanted.y), room.y);
    return glm::max(fitted, IVec2(1));
}

} // namespace veldra
