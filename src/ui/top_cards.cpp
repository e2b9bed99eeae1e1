#include "ui/top_cards.hpp"

#include "base/phase.hpp"
#include "ui/marks.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/ui/builder.hpp"

namespace halvoria {
namespace {

/// Below the title menu's top bar.
constexpr float cards_top = 100.0f;
/// Above the version tag in the corner.
constexpr int cards_layer = 45;

} // namespace

void spawn_top_cards(Commands commands) {
    const UiBuilder column = UiBuilder::root(commands, {.absolute = true,
                                                        .left = percent(50),
                                                        .top = cards_top,
                                                        .width = top_cards_width,
                                                        .direction = FlexDirection::Column,
                                                        .gap = top_cards_gap,
                                                        .margin = edge::left(-top_cards_width / 2),
                                                        .z = cards_layer,
                                                        .pick = Pick::Ignore});
    // Over the menu, yet no window: a gamepad's A goes on with the menu, as its hint says.
    column.with(TopCards{}, Aside{}, DespawnOnExit{Phase::Title});
}

} // namespace halvoria
