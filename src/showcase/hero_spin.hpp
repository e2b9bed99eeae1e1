// Turning the shown hero by dragging its picture.
#pragma once

#include "showcase/hero_studio.hpp"
#include "veldra-engine/ecs/observer.hpp"
#include "veldra-engine/ui/pointer.hpp"

namespace halvoria {

/// Radians the hero turns for each physical pixel that the pointer is dragged sideways.
inline constexpr float hero_spin_per_pixel = 0.012f;

/// Observer of a hero picture: a sideways drag turns the shown hero, and it stays turned where the drag leaves it.
void spin_hero(On<PointerDrag> drag, HeroSpin& spin);

} // namespace halvoria
