/*
 * Follows a piece or a trap from the aim to the finished course. build_base takes the point to
 * build on, reach_zone turns it into the area that can be reached, and aim fits the wanted
 * position into that area and reports whether it may be used. click then acts on the stored aim or
 * on the hovered piece and changes course, selection and message together. The remaining tests
 * cover finding pieces and points under a ray, and making traps for a route point.
 */
#include "base/i18n.hpp"
#include "editor/placing.hpp"
#include "editor/testing/blocks.hpp"
#include "editor/trap_builder.hpp"
#include "editor/tray.hpp"

#include <gtest/gtest.h>

namespace halvoria::editor {
namespace {

using namespace testing;
using course::TrapKind;

/// A start piece and a crate 6 m along -z, with the crate as the chosen tile.
Editor start_and_crate() {
    Editor editor;
    editor.course.pieces = {block(start_piece_model, Vec3(0.0f)), block(crate, {0, 0, -6})};
    editor.course.route = {point_on(0, Vec3(0.0f)), point_on(1, {0, 0, -6})};
    editor.tray.tiles = {{.fdid = crate, .scale = 1.0f, .tab = Tab::Crates},
                         {.fdid = deck, .scale = 1.0f, .tab = Tab::Decks}};
    // Pieces and route were written straight into the course here, so the course has to look them
    // over before a test uses it.
    editor.course.recheck();
    return editor;
}

class Placing : public ::testing::Test {
protected:
    void SetUp() override { set_language(Language::English); }
    void TearDown() override { set_language(Language::German); }

    // The offset is in x and z, counted from the base point: (0, -3.3) from the crate at z = -6
    // aims at z = -9.3.
    std::optional<PlaceAim> aim_at(Editor& editor, Vec2 offset) { return aim(editor, data, {}, std::nullopt, offset); }

    EditorData data = block_data();
};

TEST_F(Placing, TheGreenAreaIsWhatAJumpFromTheBaseReaches) {
    Editor editor = start_and_crate();
    const auto base = build_base(editor);
    ASSERT_TRUE(base);
    const ReachZone zone = reach_zone(*base, 0.0f);
    ASSERT_EQ(zone.radii.size(), ReachZone::directions);
    // From the crate's middle its edge is 0.55 m away along each axis; the jump adds 92 % of its 5.78 m.
    EXPECT_NEAR(zone.radii[0], 0.55f + 0.92f * 5.7786f, 0.12f);

    EXPECT_EQ(reach_zone(*base, 1.3f).too_high, "Too high: at most 1.2 m above the piece before.");
    // Above the limit the zone has a reason but no radii, so `too_high` has to be looked at before
    // a radius is read.
    EXPECT_TRUE(reach_zone(*base, 1.3f).radii.empty());

    // The pad sits on point 1, the base itself. It changes the whole zone: the same 8 m in every
    // direction, and 7 m of height instead of 1.2 m, with exactly 7 m still allowed.
    editor.course.traps = {*make_trap(TrapKind::Pad, 1, editor.course.route)};
    const auto pad = build_base(editor);
    ASSERT_TRUE(pad->pad);
    EXPECT_EQ(reach_zone(*pad, 7.0f).radii, std::vector<float>(ReachZone::directions, 8.0f));
    EXPECT_EQ(reach_zone(*pad, 7.5f).too_high, "Too high: the jump pad throws at most 7 m up.");
}

TEST_F(Placing, AnAimJustBeyondTheEdgeIsPulledOntoItAndFartherIsTooFar) {
    Editor editor = start_and_crate();
    // Without snapping the aimed position comes through unchanged, so it can be compared to a
    // fraction of a millimetre.
    editor.snap = false;
    const auto inside = aim_at(editor, {0.0f, -3.3f});
    ASSERT_TRUE(inside);
    EXPECT_TRUE(inside->ok) << inside->text;
    EXPECT_NEAR(inside->point.position.z, -9.3f, 1e-4f);

    // The zone is there because the aim above has filled it in; this line cannot move before that
    // call.
    const float edge = editor.placing.zone->radius_towards({0.0f, -1.0f});
    // An aim 2 m beyond the edge lands 0.15 m inside it. With an edge at 5.87 m, an offset of 7.87
    // m becomes 5.72 m, which is z = -11.72.
    const auto pulled = aim_at(editor, {0.0f, -(edge + 2.0f)});
    ASSERT_TRUE(pulled);
    EXPECT_NEAR(pulled->point.position.z, -6.0f - (edge - 0.15f), 1e-3f);

    const auto far = aim_at(editor, {0.0f, -(edge + 3.5f)});
    ASSERT_TRUE(far);
    // An aim that cannot be used is still returned, with `ok` false and the reason in `text`.
    EXPECT_FALSE(far->ok);
    EXPECT_EQ(far->text, "Too far: move it closer to the piece before.");

    // Positions go to the nearest half metre: x = 0.3 becomes 0.5 and z = -9.3 becomes -9.5. The
    // turn of 0.3 rad, about 17 degrees, becomes 15 degrees.
    editor.snap = true;
    editor.placing.turn = 0.3f;
    const auto snapped = aim_at(editor, {0.3f, -3.3f});
    EXPECT_EQ(snapped->point.position.x, 0.5f);
    EXPECT_EQ(snapped->point.position.z, -9.5f);
    EXPECT_NEAR(course::yaw_of(snapped->piece.rotation * axis_z), 0.2617994f, 1e-4f);
}

TEST_F(Placing, APieceMayNotGoInsideAnother) {
    Editor editor = start_and_crate();
    // Half a metre from the base crate's own middle is well within reach, so only the overlap with
    // that crate can refuse it.
    const auto clash = aim_at(editor, {0.0f, 0.5f});
    ASSERT_TRUE(clash);
    EXPECT_FALSE(clash->ok);
    EXPECT_NE(clash->text.find("already a piece here"), std::string::npos);
}

TEST_F(Placing, ClicksPlacePiecesAndTraps) {
    Editor editor = start_and_crate();
    // click places what `placing.aim` holds, so the aim must be stored first. The ray can stay
    // empty in all these clicks, as the target comes from the aim or from `hovered`.
    editor.placing.aim = aim_at(editor, {0.0f, -3.5f});
    click(editor, data, Ray{});
    ASSERT_EQ(editor.course.route.size(), 3u) << editor.message.text.value_or("");
    // The new point becomes the chosen one, and the click counts as a single step to undo.
    EXPECT_EQ(editor.selection.selected_point, 2u);
    EXPECT_EQ(editor.course.history.undo_list.size(), 1u);
    EXPECT_EQ(editor.camera.look_at, editor.course.route[2].position);
    EXPECT_NE(editor.message.text->find("Piece placed: Jump"), std::string::npos) << *editor.message.text;

    // With a trap in hand, a click onto a piece puts it on that piece's first point.
    pick_entry(editor, data, {TrayEntry::Trap, static_cast<std::uint32_t>(TrapKind::Saw)});
    editor.selection.hovered = 0;
    click(editor, data, Ray{});
    EXPECT_EQ(editor.message.text, "The start stays free of traps.");
    // Point 2 is the last of the route. A saw belongs to the move that follows its point, and here
    // there is none.
    editor.selection.hovered = 2;
    click(editor, data, Ray{});
    EXPECT_EQ(editor.message.text, "This needs another piece after it.");
    editor.selection.hovered = 1;
    click(editor, data, Ray{});
    ASSERT_EQ(editor.course.traps.size(), 1u);
    click(editor, data, Ray{});
    EXPECT_EQ(editor.course.traps.size(), 1u) << "a second one replaces the first";

    // A crate in hand selects the piece instead.
    pick_entry(editor, data, {TrayEntry::BuiltIn, 0});
    // `hovered` is still 1 from the trap clicks.
    click(editor, data, Ray{});
    EXPECT_EQ(editor.tool, EditTool::Select);
    EXPECT_EQ(editor.selection.selected, 1u);
}

TEST_F(Placing, APointIsAddedAfterTheChosenOneAndTheTrapsAfterItMoveOn) {
    Editor editor = start_and_crate();
    editor.course.pieces.push_back(block(crate, {0, 0, -10}));
    editor.course.route.push_back(point_on(2, {0, 0, -10}));
    editor.course.traps = {*make_trap(TrapKind::Fire, 1, editor.course.route)};
    editor.course.section_starts = {2};
    editor.course.recheck();
    // The base is now the start instead of the last point, so the offset counts from the origin
    // and the new point goes in between 0 and 1.
    editor.selection.selected_point = 0;
    editor.placing.aim = aim_at(editor, {-7.0f, 0.0f});
    ASSERT_TRUE(editor.placing.aim->ok) << editor.placing.aim->text;
    click(editor, data, Ray{});
    ASSERT_EQ(editor.course.route.size(), 4u);
    // The piece is appended as number 3, which keeps the piece numbers in the other points valid.
    // Only places in the route shift: the trap's node from 1 to 2 and the section start from 2 to
    // 3.
    EXPECT_EQ(editor.course.route[1].piece, 3u);
    EXPECT_EQ(editor.course.traps[0].node, 2u);
    EXPECT_EQ(editor.course.section_starts, std::vector<std::size_t>{3});
}

TEST_F(Placing, TheRayFindsThePieceItMeetsFirst) {
    const std::vector pieces{block(crate, Vec3(0.0f)), block(crate, {0, 0, -5}), block(deck, {0, -2, -5}, half_pi)};
    for (const Vec3& origin : {Vec3(0, 10, 10), Vec3(3, 4, -20), Vec3(0, 30, -5), Vec3(-40, 2, -5)}) {
        for (const Vec3& target : {Vec3(0.0f), Vec3(0, 0, -5), Vec3(6, -2, -5), Vec3(0, 0, -2.5f)}) {
            const Ray ray{origin, normalize(target - origin)};
            // The quick search must agree with the one that tries everywhere, down to the exact
            // hit point, and also when the ray misses.
            const auto quick = ray_piece_hit(pieces, ray);
            const auto full = ray_piece_hit_everywhere(pieces, ray);
            ASSERT_EQ(quick.has_value(), full.has_value());
            if (quick) {
                EXPECT_EQ(quick->piece, full->piece);
                EXPECT_EQ(quick->point, full->point);
            }
        }
    }
    const std::vector route{point_on(0, Vec3(0.0f)), point_on(1, {0, 0, -5})};
    // This ray passes 0.5 m from the point at z = -5 and finds it; the next one passes 2 m away
    // and finds nothing.
    EXPECT_EQ(point_near_ray(route, Ray{{0, 10, -5.5f}, {0, -1, 0}}), 1u);
    EXPECT_FALSE(point_near_ray(route, Ray{{0, 10, -7}, {0, -1, 0}}));
}

TEST(MakeTrap, KindsKeepToThePointTheyAreMadeFor) {
    // The route bends at point 1, so the move that arrives there (along -z) and the one that
    // leaves (along +x) can be told apart.
    const std::vector route{point_on(0, Vec3(0.0f)), point_on(1, {0, 0, -4}), point_on(2, {4, 0, -4})};
    Editor editor;
    editor.course.route = route;
    for (const TrapKind kind : {TrapKind::Saw, TrapKind::SawPad, TrapKind::Spin, TrapKind::Ride, TrapKind::Wind,
                                TrapKind::Roll, TrapKind::Ice, TrapKind::Pad, TrapKind::Mount}) {
        const auto trap = make_trap(kind, 1, route);
        ASSERT_TRUE(trap) << course::names_of(kind).name;
        editor.course.traps = {*trap};
        // trap_at_point has to lead back to the point the trap was made for, whatever its kind.
        EXPECT_EQ(trap_at_point(editor.course, 1), 0u) << course::names_of(kind).name;
        EXPECT_NEAR(length(trap->across), 1.0f, 1e-5f);
    }
    EXPECT_FALSE(make_trap(TrapKind::Saw, 2, route)) << "the last point has no move";
    EXPECT_FALSE(make_trap(TrapKind::SawPad, 0, route)) << "nothing before the start";
    EXPECT_EQ(make_trap(TrapKind::Mount, 0, route)->reach, 2.0f);
    // The move from point 1 to point 2 is 4 m long.
    EXPECT_EQ(make_trap(TrapKind::Wind, 1, route)->length, 2.0f) << "half the move";
    EXPECT_EQ(make_trap(TrapKind::Ride, 1, route)->across, Vec3(1, 0, 0)) << "along the ride";
}

} // namespace
} // namespace halvoria::editor
