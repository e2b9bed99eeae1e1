#include "base/i18n.hpp"
#include "combat/ability_file.hpp"
#include "combat/tests/arena.hpp"
#include "standin/testing/installation.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-render/models/install.hpp"

#include <gtest/gtest.h>

namespace halvoria::combat {
namespace {

const AbilityList& embedded() {
    static const AbilityList abilities{load_ability_file()};
    return abilities;
}

TEST(Abilities, LookUpEverySpellThatACastCanShow) {
    const std::vector<std::uint32_t> ids = ability_spells(embedded());
    // Twenty abilities with a spell each, plus the three follow-up spells checked below, make 23.
    ASSERT_EQ(ids.size(), 23u);
    // Gives the id right after `first`, or 0 when `first` is absent or last, so a wrong order
    // fails the comparison instead of reading past the end.
    const auto after = [&](std::uint32_t first) {
        const auto found = std::ranges::find(ids, first);
        return found != ids.end() && found + 1 != ids.end() ? *(found + 1) : 0u;
    };
    EXPECT_EQ(after(49576), 49575u) << "the grip, then its chain";
    EXPECT_EQ(after(6544), 52174u) << "the leap, then its landing";
    EXPECT_EQ(after(48018), 48020u) << "the circle, then its teleport";
}

TEST(Abilities, CycleThroughASlotBothWays) {
    // Slot 1 holds the indices 1 to 4, so one step on from 4 wraps to 1.
    EXPECT_EQ(cycle_slot_ability(embedded(), 1, 4, 1), 1u);
    EXPECT_EQ(cycle_slot_ability(embedded(), 1, 1, -1), 4u);
    // Index 0 is not in slot 1, so the step counts from the slot's first ability: 1, then 2.
    EXPECT_EQ(cycle_slot_ability(embedded(), 1, 0, 1), 2u) << "from another slot's ability";
    // Index 2 is at position 1 of 4; 1 - 10 = -9, which wraps to position 3, index 4. A plain C++
    // remainder would be negative here.
    EXPECT_EQ(cycle_slot_ability(embedded(), 1, 2, -10), 4u);
    EXPECT_EQ(cycle_slot_ability(embedded(), 5, 7, 1), 7u) << "a slot without abilities";
}

TEST(Abilities, SpeakBothLanguages) {
    set_language(Language::English);
    // A slot number out of range gets the label of slot 0.
    EXPECT_EQ(slot_label(7), slot_label(0));
    EXPECT_EQ(trap_title(course::TrapKind::Wind), "Gust of wind");
    for (const AbilityDef& ability : embedded().list)
        EXPECT_TRUE(has_text(slug("ability", ability.id))) << ability.id;
    set_language(Language::German);
    EXPECT_EQ(embedded().list[4].text(), "Renne 4 Sekunden lang deutlich schneller.");
    EXPECT_EQ(trap_title(course::TrapKind::SawPad), "Sägeplattform");
    set_language(Language::English);
    EXPECT_EQ(trap_title(course::TrapKind::Float, &course::water_theme), "Drifting platform");
    EXPECT_EQ(trap_title(course::TrapKind::Fire, &course::frost_theme), "Ice crystal");
    EXPECT_EQ(trap_title(course::TrapKind::Saw, &course::frost_theme), "Swinging saw");
    set_language(Language::German);
}

TEST(Abilities, ACircleGoesWithItsOwner) {
    testing::Arena arena;
    arena.app.add_plugin<AssetPlugin<Image>>().add_plugin<AbilitiesPlugin>();
    // Inserted after the plugin is added, so that the update below sees this filled list, already
    // marked as started.
    arena.world.insert_resource(testing::known_spells(arena.world.resource<AbilityList>()));
    const Entity owner = arena.racer(Vec3(0.0f));
    const Entity kept = arena.world.spawn(CircleOf{owner});
    const Entity stray = arena.world.spawn(CircleOf{arena.racer(Vec3(1.0f))});
    // Despawns the owner but not its circle; removing the circle is left to the update.
    arena.world.despawn(arena.world.get<CircleOf>(stray)->owner);
    arena.app.update();
    EXPECT_TRUE(arena.world.contains(kept));
    EXPECT_FALSE(arena.world.contains(stray));
}

class StandinSpells : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so `started_in_` already holds the old
    // directory when the current one changes.
    StandinSpells() { std::filesystem::current_path(standin::testing::installation_dir() / "home"); }
    ~StandinSpells() override { std::filesystem::current_path(started_in_); }

    ScopedEnv no_repair{"VELDRA_REPAIR", "0"};

private:
    Path started_in_ = std::filesystem::current_path();
};

TEST_F(StandinSpells, AreLookedUpOnceTheDataAreOpen) {
    const LogCapture log;
    App app;
    app.add_plugin<AssetPlugin<Image>>().add_plugin<render::OpenInstallPlugin>().add_plugin<AbilitiesPlugin>();
    app.insert_resource(embedded());
    // Stops at the first frame with spells. The cap of 600 frames turns a lookup that never ends
    // into a failed size check instead of a hang.
    for (int frame = 0; frame < 600 && app.world().resource<Spells>().empty(); ++frame)
        app.update();
    const Spells& spells = app.world().resource<Spells>();
    ASSERT_EQ(spells.list.size(), 23u);
    for (const SpellEntry& entry : spells.list) {
        EXPECT_FALSE(entry.name.empty()) << entry.spell;
        EXPECT_TRUE(entry.visual) << entry.spell;
    }
    EXPECT_TRUE(spells.find(133)->icon);
    EXPECT_GT(spells.find(133)->missile_speed, 0.0f) << "a fireball flies at its own speed";
    EXPECT_FALSE(log.contains("not in the client's data"));
}

} // namespace
} // namespace halvoria::combat
