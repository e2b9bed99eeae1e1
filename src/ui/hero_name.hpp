#pragma once

#include "base/prelude.hpp"
#include "ui/marks.hpp"
#include "veldra-engine/ecs/change.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/ui/text.hpp"

#include <cstddef>

namespace halvoria {

/// Pixels: the longer a hero's name, the smaller it is drawn, so that it fits its plate.
float hero_name_size(std::size_t characters);

/// System: sizes every `HeroName` whose text changed.
void fit_hero_name(Query<Mut<Text>, With<HeroName>, Changed<Text>> names);

} // namespace halvoria
