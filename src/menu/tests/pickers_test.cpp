/*
 * Checks which abilities the slot picker offers, which ratings and ranks the ratings card shows,
 * and how often the badge sheet names a rank. Each test spawns its card in a ScreenStudio, lets
 * the studio or its app run, and reads the components back from the world. The tests that compare
 * English words set the language first.
 */
#include "base/menu_state.hpp"
#include "base/spells.hpp"
#include "menu/pickers/ratings_card.hpp"
#include "menu/pickers/slot_picker.hpp"
#include "ui/testing/screen_shots.hpp"

#include <gtest/gtest.h>

namespace halvoria::menu {
namespace {

using combat::AbilityDef;
using combat::Slot;
using screens::ScreenStudio;

std::vector<std::string> texts_of(World& world) {
    std::vector<std::string> texts;
    for (auto [text] : world.query<const Text>().in_spawn_order())
        texts.push_back(text.value);
    return texts;
}

TEST(SlotPicker, ListsTheSlotsAbilitiesInFileOrder) {
    set_language(Language::English);
    ScreenStudio studio({1280, 720}, false);
    combat::AbilityList abilities;
    // An ability of another slot stands between the two for Attack, so positions in the full list
    // differ from positions among the offered cards.
    abilities.list = {AbilityDef{.id = "zuerst", .spell = 11, .slot = Slot::Attack},
                      AbilityDef{.id = "anders", .spell = 12, .slot = Slot::Basic},
                      AbilityDef{.id = "blinzeln", .spell = 13, .slot = Slot::Attack}};
    combat::Spells spells;
    // Spell 11 is left out on purpose, which makes the first card use its id as its name.
    spells.list.push_back({.name = "Blink", .spell = 13});
    spawn_slot_picker(UiBuilder::root(studio.world.commands(), overlay()), abilities, spells, 2);
    studio.shoot("slot-picker");

    std::vector<std::uint8_t> cards;
    for (auto [choice] : studio.world.query<const Choice>().in_spawn_order())
        cards.push_back(choice.ability);
    // A card carries the ability's position in the full list. The expected values are 0 and 2, not
    // 0 and 1, and code that filters or sorts the cards must keep them.
    EXPECT_EQ(cards, (std::vector<std::uint8_t>{0, 2}));
    const auto texts = texts_of(studio.world);
    EXPECT_NE(std::ranges::find(texts, "Choose Attack"), texts.end());
    EXPECT_NE(std::ranges::find(texts, "Blink"), texts.end()) << "the spell's name";
    EXPECT_NE(std::ranges::find(texts, "zuerst"), texts.end()) << "a missing spell falls back to the id";
    studio.expect_texts_fit();
}

TEST(SlotPicker, NoSlotBeyondTheFour) {
    ScreenStudio studio({1280, 720}, false);
    // Slots count from 0, so 4 is the first index past the end. Not even the heading may be
    // spawned, as it would already make the text count nonzero.
    spawn_slot_picker(UiBuilder::root(studio.world.commands(), overlay()), {}, {}, 4);
    studio.app.update();
    EXPECT_EQ(studio.world.query<const Text>().count(), 0u);
}

TEST(RatingsCard, ShowsEveryBracketWithItsRank) {
    set_language(Language::English);
    ScreenStudio studio({1280, 720}, false);
    halvoria::profile::Profile career;
    career.rating = 2700;
    // Brackets 3 and 5 have no entry and fall back to 1500, which ranks as Climber. The 2700 comes
    // from the separate rating field.
    career.ratings = {{2, 1399}, {4, 1600}};
    spawn_ratings_card(UiBuilder::root(studio.world.commands()), career);
    studio.shoot("ratings-card");
    const auto texts = texts_of(studio.world);
    for (const char* shown : {"1399", "Wanderer", "1500", "Climber", "1600", "Mountaineer", "2700", "Legend"})
        EXPECT_NE(std::ranges::find(texts, shown), texts.end()) << shown;
    std::size_t clickable = 0;
    for (auto [action] : studio.world.query<const Action>())
        clickable += action == Action(Action::OpenProfile);
    EXPECT_EQ(clickable, 1u) << "the whole card is one target";
    studio.expect_texts_fit();
}

TEST(BadgeSheet, NamesOnlyTheLargestBadges) {
    ScreenStudio studio({2560, 1440}, false);
    spawn_badge_sheet(UiBuilder::root(studio.world.commands(), overlay()));
    studio.app.update();
    std::size_t names = 0;
    // Counts the texts that equal a rank's name. If badges of a further size were named as well,
    // the sum would exceed the number of ranks.
    for (const std::string& text : texts_of(studio.world))
        names += std::ranges::any_of(profile::all_ranks, [&](const auto& rank) { return rank.name == text; });
    EXPECT_EQ(names, profile::all_ranks.size());
}

} // namespace
} // namespace halvoria::menu
