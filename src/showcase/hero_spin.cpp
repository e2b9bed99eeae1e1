/*
 * Adds each drag's sideways movement, scaled to radians, to the shared spin angle.
 */
#include "showcase/hero_spin.hpp"

namespace halvoria {

void spin_hero(On<PointerDrag> drag, HeroSpin& spin) {
    spin.angle += hero_spin_per_pixel * drag->delta.x;
}

} // namespace halvoria
