/*
 * Follows spells to their visuals, missiles, kits, positioners and curves through small tables.
 * Several rows compete or lead nowhere, and the expected values show which one wins, what is
 * dropped and what gets a default. The last test evaluates curves built in place, without tables.
 */
#include "veldra-data/tests/table_fixture.hpp"

#include <fmt/format.h>

namespace veldra::data {
namespace {

using testing::ElementsAre;
using testing::Field;
using Spells = TableFixture;

// Visual 10 has the highest priority, 9, but belongs to difficulty 1, so the rows of difficulty 0
// beat it. Among those, 12 and 13 tie at priority 5 and the first row wins. SpellMisc has no row
// for difficulty 0, and there difficulty 1 beats 2 although it comes later.
TEST_F(Spells, TheRowForNoDifficultyWinsAndThenThePriority) {
    table("SpellXSpellVisual", "SpellID DifficultyID Priority SpellVisualID",
          "1 7 1 9 10; 2 7 0 1 11; 3 7 0 5 12; 4 7 0 5 13");
    table("SpellName", "Name_lang", "7 Blink; 8 Hop");
    table("SpellMisc", "SpellID DifficultyID SpellIconFileDataID", "1 7 2 500; 2 7 1 501");
    const GameData data = open();
    EXPECT_EQ(data.spell_visual_for_spell(7).value(), 12U);
    EXPECT_EQ(error_of(data.spell_visual_for_spell(8)), "SpellXSpellVisual has no row 8");
    EXPECT_EQ(data.spell_info(7).value(), (SpellInfo{"Blink", 7, 501}));
    // A spell without a SpellMisc row still has its name, and its icon is 0.
    EXPECT_EQ(data.spell_info(8).value().icon, 0U);
}

TEST_F(Spells, MissileTablesAreOpenedOnlyForAMissile) {
    table("SpellVisual", "SpellVisualMissileSetID", "1 0; 2 4; 3 5");
    table("SpellVisualEvent", "SpellVisualID StartEvent EndEvent TargetType SpellVisualKitID", "1 1 3 13 1 70");
    // Missile set 0 means no missile, so the absent missile tables do no harm. Visual 2 names set
    // 4 and fails until they exist.
    EXPECT_EQ(open().spell_visual(1).value(), (SpellVisualInfo{1, {{3, 13, 1, 70}}}));
    EXPECT_FALSE(open().spell_visual(2));

    table("SpellVisualMissile", "SpellVisualMissileSetID SpellVisualEffectNameID Attachment",
          "1 4 8 22; 2 5 9 0; 3 5 8 0");
    table("SpellVisualEffectName", "ModelFileDataID BaseMissileSpeed", "8 900 0.0");
    // The stored speed of 0 is replaced by 20.
    EXPECT_EQ(open().spell_visual(2).value().missile, (SpellMissileInfo{900, 20, 22, -1, 0}));
    // Row 2 names effect 9, which does not exist. Row 3 would give a usable model but is not
    // tried.
    EXPECT_FALSE(open().spell_visual(3).value().missile) << "only the set's first row counts";
}

TEST_F(Spells, AKitKeepsWhatIsUsable) {
    // The middle number selects the table: 6 an animation, 5 a sound, 2 an attached model. Type 7
    // is ignored, and row 10 belongs to another kit.
    table("SpellVisualKitEffect", "ParentSpellVisualKitID EffectType Effect",
          "1 70 6 1; 2 70 6 2; 3 70 6 3; 4 70 6 4; 5 70 5 333; 6 70 2 1; 7 70 2 2; 8 70 2 9; 9 70 7 1; 10 71 5 1");
    // The first usable id counts: the initial animation (0 is valid), then the loop (12), then the
    // anim kit, whose segment of lowest order gives 51. Row 3 has none of them and adds nothing.
    table("SpellVisualAnim", "InitialAnimID LoopAnimID AnimKitID", "1 0 5 0; 2 -1 12 6; 3 -1 -1 0; 4 -1 -1 6");
    table("AnimKitSegment", "ParentAnimKitID OrderIndex AnimID", "1 6 1 50; 2 6 0 51");
    table("SpellVisualKitModelAttach", "SpellVisualEffectNameID Scale StartDelay Offset PositionerID",
          "1 8 0.0 -1.0 1.0,2,3 4; 2 9 1 0 0 0");
    table("SpellVisualEffectName", "ModelFileDataID", "8 900; 9 0");
    const GameData data = open();
    EXPECT_EQ(data.spell_visual_kit(70).value(),
              (SpellVisualKitInfo{70, {{.model = 900, .offset = {1, 2, 3}}}, {333}, {0, 12, 51}}));
    EXPECT_EQ(data.spell_visual_kit(72).value(), SpellVisualKitInfo{72});
}

TEST_F(Spells, PositionerChainsEndAtALoopOrAfterFourStates) {
    table("Positioner", "FirstStateID", "1 1; 2 3");
    // States 1 and 2 point at each other, so that chain ends after two. States 3 to 7 form a
    // straight chain, which is cut after 6.
    table("PositionerState", "NextStateID PosEntryID RotEntryID EndLife",
          "1 2 1 2 1.0; 2 1 0 9 2; 3 4 0 0 3; 4 5 0 0 4; 5 6 0 0 5; 6 7 0 0 6; 7 0 0 0 7");
    table("PositionerStateEntry", "DstType DstVal CurveID", "1 -1 5 3; 2 4 6 8");
    table("Curve", "Type", "3 6; 8 0");
    table("CurvePoint", "CurveID OrderIndex Pos", "1 3 1 1.0,2; 2 3 0 0,1");
    const GameData data = open();

    const PositionerInfo looping = data.positioner(1).value().value();
    ASSERT_EQ(looping.states.size(), 2U);
    // A DstType of -1 means no destination, so its value 5 is dropped. The curve's points are
    // sorted by OrderIndex, not by row.
    EXPECT_EQ(looping.states[0].pos, (PositionerEntryInfo{.curve_id = 3, .curve = Curve{{{{0, 1}, {1, 2}}}, 2, 6}}));
    // Curve 8 has a row but no points, so the id is kept without a curve.
    EXPECT_EQ(looping.states[0].rot, (PositionerEntryInfo{.dst = {{UnitKind{4}, 0, 6}}, .curve_id = 8}));
    EXPECT_EQ(looping.states[1], PositionerStateInfo{.end_life = 2});
    const auto ends = [](float time) { return Field(&PositionerStateInfo::end_life, time); };
    EXPECT_THAT(data.positioner(2).value()->states, ElementsAre(ends(3), ends(4), ends(5), ends(6)));
    // An unknown positioner is an empty value inside a successful result.
    EXPECT_FALSE(data.positioner(3).value());
}

TEST_F(Spells, ACurveKeepsItsFirstEightPoints) {
    table("Curve", "Type", "1 0");
    std::string points;
    // Row ids run against OrderIndex, so sorting has to come before the cut. Points 0 to 7 remain,
    // and x = 100 is held at the last of them, (7, 70). Cutting first would keep 9 down to 2 and
    // give 90.
    for (int i = 9; i >= 0; --i)
        points += fmt::format("{} 1 {} {}.0,{};", 10 - i, i, i, i * 10);
    table("CurvePoint", "CurveID OrderIndex Pos", points);
    EXPECT_EQ(open().curve(1).value().evaluate(100), 70);
}

TEST(Curve, EvaluatesEachKind) {
    // Outside the points the end value holds. Kind 1 eases by cosine: (1 - cos(pi / 4)) / 2 =
    // 0.146447. Kind 2 is a Catmull-Rom spline, where halfway gives 9/16 = 0.5625. Kind 4 is a
    // Bezier curve over all three points, so it passes below the middle one: 2 * 0.5 * 0.5 * 1 =
    // 0.5. Kind 6 steps at the next point.
    const std::tuple<std::int32_t, float, float> cases[] = {
        {0, -1, 0},   {0, 0.25f, 0.25f},  {7, 1.5f, 0.5f},    {0, 3, 0},     {1, 0.25f, 0.146447f},
        {4, 1, 0.5f}, {2, 0.5f, 0.5625f}, {2, 1.5f, 0.5625f}, {6, 0.99f, 0}, {6, 1, 1},
    };
    for (const auto& [kind, x, y] : cases)
        EXPECT_NEAR((Curve{{{{0, 0}, {1, 1}, {2, 0}}}, 3, kind}.evaluate(x)), y, 1e-5) << kind << " at " << x;
    // Without points a curve returns its input, and with a single point it is constant.
    EXPECT_EQ(Curve().evaluate(3), 3);
    EXPECT_EQ((Curve{{{{1, 5}}}, 1}.evaluate(3)), 5);
}

} // namespace
} // namespace veldra::data
