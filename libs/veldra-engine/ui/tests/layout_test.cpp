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
    const Entity node = root(overlay({.padding = 10})).node({.width = 100, .height = 50_pct, .radius = fully_round});
    frame();
    EXPECT_EQ(rect(node), Rect({15, 15}, {165, 300}));
    EXPECT_EQ(computed(node).radii, Vec4(75));
    EXPECT_FLOAT_EQ(computed(node).logical_size().x, 100);

    world.edit_resource<UiScale>().factor = 0.5f;
    frame();
    EXPECT_EQ(rect(node), Rect({10, 10}, {110, 300}));
}

TEST_F(UiLayout, KeepsAHairlineWhereverItFalls) {
    world.edit_resource<UiScale>().factor = 0.8f;
    const auto top = root();
    std::vector<Entity> rules;
    rules.reserve(10);
    for (int step = 0; step < 10; ++step)
        rules.push_back(top.node({.absolute = true, .top = 0.1f * static_cast<float>(step), .width = 10, .height = 1}));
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
    const auto left_of_last = [&] { return frame(), rect(last).min.x; };
    EXPECT_EQ(left_of_last(), 30);

    world.edit<Style>(first)->width = 40;
    EXPECT_EQ(left_of_last(), 60);
    world.insert(first, Visibility::Hidden);
    EXPECT_EQ(left_of_last(), 60);
    EXPECT_FALSE(computed(first).visible);
    world.edit<Style>(first)->display = false;
    EXPECT_EQ(left_of_last(), 20);
    EXPECT_EQ(computed(first).size, Vec2(0));
    world.insert_child(row, 0, last);
    EXPECT_EQ(left_of_last(), 0);
    world.insert(last, ChildOf{row});
    world.insert_child(row, 0, second);
    EXPECT_EQ(left_of_last(), 20);
    world.despawn(second);
    EXPECT_EQ(left_of_last(), 0);
}

TEST_F(UiLayout, LaysARootOutAgainstItsCamerasPicture) {
    const auto picture = world.edit_resource<Assets<Image>>().add(Image::render_target(200, 100));
    const Entity node = root(overlay()).with(UiTargetCamera{world.spawn(Camera{.target = picture, .projection = {}})});
    world.edit_resource<Window>().scale_factor = 2;
    frame();
    EXPECT_EQ(rect(node), Rect({0, 0}, {200, 100}));
    EXPECT_EQ(computed(node).inverse_scale, 1);
    EXPECT_FALSE(world.resource<UiStack>().node_at({5, 5}));
}

TEST_F(UiLayout, GivesAnImageItsPicturesProportions) {
    const auto picture = world.edit_resource<Assets<Image>>().add(Image::filled(40, 20, Color::white));
    const auto column = root({.direction = FlexDirection::Column, .align = Align::Start});
    const Entity natural = column.image(picture);
    const Entity wide = column.image(picture, {.width = 100});
    frame();
    EXPECT_EQ(computed(natural).size, Vec2(40, 20));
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
    EXPECT_NEAR(size_of("AVAVAV", {.size = 40, .spacing = 2}).x, kerned + 12, 1);

    static constexpr std::uint8_t rubbish[] = {1, 2, 3};
    Typefaces& typefaces = world.edit_resource<Typefaces>();
    typefaces.assign(Role::Unkerned,
                     {.font = embedded::engine_files().find("DejaVuSans.ttf")->bytes, .features = {"-kern"}});
    typefaces.assign(Role::Broken, {.font = rubbish});
    EXPECT_EQ(size_of("AVAVAV", {.role = Role::Broken, .size = 40}).x, kerned);
    EXPECT_GT(computed(early).size.x, kerned + 5);
}

} // namespace
} // namespace veldra
