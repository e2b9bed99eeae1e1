// The systems that put the menu's pictures into their nodes, for the plugin and for tests.
#pragma once

#include "shell/prelude.hpp"
#include "showcase/menu_art.hpp"
#include "showcase/picture_marks.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/ui/computed_node.hpp"
#include "veldra-engine/ui/node.hpp"

namespace halvoria {

/// System: fits each cover picture of `MenuArt` to its node.
void fit_cover_art(const MenuArt& art, const Assets<Image>& images,
                   Query<Mut<CoverArt>, Mut<ImageNode>, const ComputedNode> nodes);

/// System: fits each weekly tower picture to its card; this week's card alone is in full colour.
void fit_week_cards(const WeekArt& art, const Assets<Image>& images,
                    Query<const WeekCard, Mut<ImageNode>, const ComputedNode> nodes);

} // namespace halvoria
