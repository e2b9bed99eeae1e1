#include "ui/top_cards.hpp"

#include "shell/phase.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/ui/builder.hpp"

namespace halvoria {
namespace {

/// Below the title menu's top bar.
constexpr float cards_top = 86.0f;
constexpr float cards_width = 520.0f;

} // namespace

void spawn_top_cards(Commands commands) {
    const UiBuilder column = UiBuilder::root(commands, {.absolute = true,
                                                        .left = percent(50),
                                                        .top = cards_top,
                                                        .width = cards_width,
                                                        .direction = FlexDirection::Column,
                                                        .gap = 10,
                                                        .margin = edge::left(-cards_width / 2),
                                                        .z = 40,
                                                        .pick = Pick::Ignore});
    column.with(TopCards{}, DespawnOnExit{Phase::Title});
}

} // namespace halvoria
