/*
 * Checks where nodes lie and how large they are after a frame: scaling and rounding, writes to the
 * tree, images, line breaks and typefaces. The tests build a tree, run a frame and read back the
 * computed nodes, in physical pixels, so a test that sets a scale expects scaled numbers. The
 * longest one leads a scene through a list of states and compares it, after each step, with the
 * same scene built from nothing in a second app.
 */
#include "veldra-base/embedded.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-engine/ui/tests/screen_fixture.hpp"
#include "veldra-engine/ui/typefaces.hpp"

namespace veldra {
namespace {

enum class Role { Plain, Unkerned, Broken };

class UiLayout : public ScreenFixture {
protected:
    Vec2 size_of(std::string text, TextStyle look, Length max_width = automatic) {
        const Entity node = root().text(std::move(text), look, {.min_width = 0, .max_width = max_width});
        frame();
        return computed(node).size;
    }
};

TEST_F(UiLayout, ScalesPixelsButNotPercentages) {
    world.edit_resource<Window>().scale_factor = 2;
    world.edit_resource<UiScale>().factor = 0.75f;
    // The scale is 2 * 0.75 = 1.5, so the padding becomes 15 and the width 150. The percentage is
    // taken of what the padding leaves of the window's 600 physical pixels: half of 570 is 285,
    // from 15 to 300. Full rounding is half the shorter side, 75.
    const Entity node = root(overlay({.padding = 10})).node({.width = 100, .height = 50_pct, .radius = fully_round});
    frame();
    EXPECT_EQ(rect(node), Rect({15, 15}, {165, 300}));
    EXPECT_EQ(computed(node).radii, Vec4(75));
    EXPECT_FLOAT_EQ(computed(node).logical_size().x, 100);

    // At a scale of 1 the padding is 10 and half of 580 is 290, so the bottom edge stays at 300
    // while the others move.
    world.edit_resource<UiScale>().factor = 0.5f;
    frame();
    EXPECT_EQ(rect(node), Rect({10, 10}, {110, 300}));
}

TEST_F(UiLayout, KeepsAHairlineWhereverItFalls) {
    world.edit_resource<UiScale>().factor = 0.8f;
    const auto top = root();
    std::vector<Entity> rules;
    rules.reserve(10);
    // With the top at 0.7 the edges lie at 0.56 and 1.36 pixels; rounding each by itself would put
    // both at 1 and lose the rule.
    for (int step = 0; step < 10; ++step)
        rules.push_back(top.node({.absolute = true, .top = 0.1f * static_cast<float>(step), .width = 10, .height = 1}));
    // A height of zero is no hairline and must not be widened to a pixel.
    const Entity nothing = top.node({.absolute = true, .top = 0.7f, .width = 10, .height = 0});
    frame();
    for (const Entity rule : rules)
        EXPECT_EQ(rect(rule).height(), 1.0f) << "a rule 0.8 pixels high, " << rect(rule).min.y << " from the top";
    EXPECT_EQ(rect(nothing).height(), 0.0f);
}

TEST_F(UiLayout, FollowsWritesAndChangesOfStructure) {
    const auto row = root({.height = 10});
    const Entity first = row.node({.width = 10});
    const Entity second = row.node({.width = 20});
    const Entity last = row.node({.width = 5});
    // The comma runs the frame before the position is read, which would otherwise be that of the
    // previous layout.
    const auto left_of_last = [&] { return frame(), rect(last).min.x; };
    EXPECT_EQ(left_of_last(), 30);

    world.edit<Style>(first)->width = 40;
    EXPECT_EQ(left_of_last(), 60);
    // A hidden node keeps its room, so the edge stays at 40 + 20 = 60; switching display off below
    // gives up the room too.
    world.insert(first, Visibility::Hidden);
    EXPECT_EQ(left_of_last(), 60);
    EXPECT_FALSE(computed(first).visible);
    world.edit<Style>(first)->display = false;
    EXPECT_EQ(left_of_last(), 20);
    EXPECT_EQ(computed(first).size, Vec2(0));
    world.insert_child(row, 0, last);
    EXPECT_EQ(left_of_last(), 0);
    // The first node takes no room any more, so 20 is the width of the second alone, on whichever
    // side of the last node the first ends up.
    world.insert(last, ChildOf{row});
    world.insert_child(row, 0, second);
    EXPECT_EQ(left_of_last(), 20);
    world.despawn(second);
    EXPECT_EQ(left_of_last(), 0);
}

/// What changes in `ChangingScene` from one frame to the next.
struct SceneState {
    float marker_left = 20;
    float marker_top = 10;
    std::string label = "Nächster Punkt 42 m";
    Length badge_height = 8;
    bool badge_shown = true;
    bool marker_shown = true;
    float flow_width = 40;
    bool flow_absolute = false;
    float neighbour_shift = 0;
    Visibility panel_visibility = Visibility::Inherited;
};

/// A panel that clips, holding a box in its flow and an absolute marker that fits its text into the room right of its
/// left inset, with an absolute badge of its own; a box in the flow of the panel's parent; and a second root.
struct ChangingScene {
    // apply() finds its nodes by their index in this list, and the test pairs the nodes of two
    // scenes by it.
    std::vector<Entity> nodes;

    ChangingScene(World& world, const SceneState& state) {
        const auto top = UiBuilder::root(world.commands(), {.gap = 6, .padding = 8});
        const auto panel = top.node({.width = 300, .height = 200, .padding = 4, .overflow = Overflow::Clip})
                               .with(state.panel_visibility);
        const auto flow = panel.node({.absolute = state.flow_absolute, .width = state.flow_width, .height = 30});
        const auto marker = panel.node({.display = state.marker_shown,
                                        .absolute = true,
                                        .left = state.marker_left,
                                        .top = state.marker_top,
                                        .padding = 2,
                                        .border = 1});
        const auto label = marker.text(state.label, {.size = 16});
        const auto badge = marker.node({.display = state.badge_shown,
                                        .absolute = true,
                                        .top = -6,
                                        .right = -4,
                                        .width = 8,
                                        .height = state.badge_height});
        const auto neighbour = top.node({.width = 50, .height = 20, .translation = {state.neighbour_shift, 0}});
        const auto second = UiBuilder::root(world.commands(), {.absolute = true, .left = 500, .top = 400});
        const auto corner = second.node({.absolute = true, .right = 0, .bottom = 0, .width = 12, .height = 12});
        nodes = {top.id(),   panel.id(),     flow.id(),   marker.id(), label.id(),
                 badge.id(), neighbour.id(), second.id(), corner.id()};
    }

    // Writes every field of the state, so that nothing lingers from the step before: a step that
    // names one field puts the others back to their defaults. A new field has to be used here and
    // in the constructor alike, or the scenes differ.
    void apply(World& world, const SceneState& state) const {
        world.insert(nodes[1], state.panel_visibility);
        world.edit<Style>(nodes[2])->width = state.flow_width;
        world.edit<Style>(nodes[2])->absolute = state.flow_absolute;
        Style& marker = *world.edit<Style>(nodes[3]);
        marker.display = state.marker_shown;
        marker.left = state.marker_left;
        marker.top = state.marker_top;
        world.edit<Text>(nodes[4])->value = state.label;
        world.edit<Style>(nodes[5])->display = state.badge_shown;
        world.edit<Style>(nodes[5])->height = state.badge_height;
        world.edit<Style>(nodes[6])->translation = {state.neighbour_shift, 0};
    }
};

TEST_F(UiLayout, LaysOutOnlyWhatAChangeReachesAsLayingAllOutAnewWould) {
    const ChangingScene scene(world, {});
    frame();
    const auto moved = [](float left, float top) { return SceneState{.marker_left = left, .marker_top = top}; };
    const std::vector<SceneState> steps{
        moved(60, 35),
        // The text must break in the room that is left.
        moved(250, 35),
        {.marker_left = 250, .marker_top = 35, .label = "42 m"},
        {.badge_height = 50_pct},
        {.badge_shown = false},
        {.marker_left = -30, .marker_top = 190, .marker_shown = false},
        moved(-30, 190),
        {.flow_width = 90, .neighbour_shift = 7},
        {.marker_left = 100, .label = "Gipfel", .panel_visibility = Visibility::Hidden},
        {.marker_left = 101, .flow_width = 20},
        {.flow_absolute = true},
        {.marker_top = 12},
    };
    for (std::size_t step = 0; step < steps.size(); ++step) {
        scene.apply(world, steps[step]);
        frame();

        App fresh;
        fresh.add_plugin<InterfacePlugin>();
        fresh.world().edit_resource<Window>().size = {800, 600};
        const ChangingScene expected(fresh.world(), steps[step]);
        fresh.world().flush();
        fresh.update();
        for (std::size_t index = 0; index < scene.nodes.size(); ++index) {
            EXPECT_EQ(computed(scene.nodes[index]), *fresh.world().get<ComputedNode>(expected.nodes[index]))
                << "node " << index << " in step " << step;
        }
        // An inset of 250 in a panel 300 wide leaves the marker 50 pixels. Without this check both
        // scenes could agree on a text that didn't break.
        if (step == 1) {
            EXPECT_LT(computed(scene.nodes[3]).size.x, 100) << "the text breaks";
        }
    }
}

TEST_F(UiLayout, LaysARootOutAgainstItsCamerasPicture) {
    const auto picture = world.edit_resource<Assets<Image>>().add(Image::render_target(200, 100));
    const Entity node = root(overlay()).with(UiTargetCamera{world.spawn(Camera{.target = picture, .projection = {}})});
    world.edit_resource<Window>().scale_factor = 2;
    frame();
    EXPECT_EQ(rect(node), Rect({0, 0}, {200, 100}));
    EXPECT_EQ(computed(node).inverse_scale, 1);
    // A node drawn into a picture isn't found at a position in the window, though its rectangle
    // covers that point.
    EXPECT_FALSE(world.resource<UiStack>().node_at({5, 5}));
}

TEST_F(UiLayout, GivesAnImageItsPicturesProportions) {
    const auto picture = world.edit_resource<Assets<Image>>().add(Image::filled(40, 20, Color::white));
    // Align::Start keeps the column from stretching an image without a width across itself.
    const auto column = root({.direction = FlexDirection::Column, .align = Align::Start});
    const Entity natural = column.image(picture);
    const Entity wide = column.image(picture, {.width = 100});
    frame();
    EXPECT_EQ(computed(natural).size, Vec2(40, 20));
    // Only the width is given, so the height follows from the picture: 100 * 20 / 40 = 50.
    EXPECT_EQ(computed(wide).size, Vec2(100, 50));

    *world.edit_resource<Assets<Image>>().edit(picture) = Image::filled(10, 10, Color::white);
    frame();
    EXPECT_EQ(computed(wide).size, Vec2(100, 100));
}

TEST_F(UiLayout, BreaksTextIntoLines) {
    struct Case {
        const char* text;
        TextWrap wrap;
        int lines;
    };
    // Six digits fit a line of 40 pixels.
    for (const auto& [text, wrap, lines] : {
             // An empty text still has the height of a line. Below, a no-break space and a word
             // too long for the line overflow instead of breaking, spaces at the end take no room,
             // a newline breaks even without wrapping, and invalid UTF-8 gives one line.
             // WordOrCharacter leaves the single digit on its own line and cuts the twelve into
             // two lines of six.
             Case{"", TextWrap::Word, 1},
             Case{"0000 0000 0 0000", TextWrap::Word, 3},
             Case{"0000 0000 0 0000", TextWrap::None, 1},
             Case{"0000\u00a00000", TextWrap::Word, 1},
             Case{"well-known", TextWrap::Word, 2},
             Case{"000000      ", TextWrap::Word, 1},
             Case{"0\n\n0", TextWrap::None, 3},
             Case{"0 00000000", TextWrap::Word, 2},
             Case{"0 000000000000", TextWrap::WordOrCharacter, 3},
             Case{"000 000 000", TextWrap::Character, 2},
             Case{"\xff\xfe", TextWrap::Word, 1},
         }) {
        EXPECT_EQ(size_of(text, {.size = 10, .wrap = wrap}, 40).y, 12.0f * static_cast<float>(lines)) << text;
    }
}

TEST_F(UiLayout, ShapesTextByItsRole) {
    const Entity early = root().text("AVAVAV", {.role = Role::Unkerned, .size = 40});
    const float kerned = size_of("AVAVAV", {.role = Role::Plain, .size = 40}).x;
    EXPECT_EQ(computed(early).size.x, kerned);
    // The spacing follows each of the six letters, the last one too: 6 * 2 = 12. Five gaps would
    // give 10 and miss the tolerance of 1.
    EXPECT_NEAR(size_of("AVAVAV", {.size = 40, .spacing = 2}).x, kerned + 12, 1);

    static constexpr std::uint8_t rubbish[] = {1, 2, 3};
    Typefaces& typefaces = world.edit_resource<Typefaces>();
    // The text laid out at the start has to follow the new typeface as well; the frame inside
    // size_of() below measures it again, wider for want of kerning.
    typefaces.assign(Role::Unkerned,
                     {.font = embedded::engine_files().find("DejaVuSans.ttf")->bytes, .features = {"-kern"}});
    // Bytes that are no font must leave the role with the same width as the default typeface.
    typefaces.assign(Role::Broken, {.font = rubbish});
    EXPECT_EQ(size_of("AVAVAV", {.role = Role::Broken, .size = 40}).x, kerned);
    EXPECT_GT(computed(early).size.x, kerned + 5);
}

} // namespace
} // namespace veldra
