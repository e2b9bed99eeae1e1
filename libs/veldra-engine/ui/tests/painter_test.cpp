/*
 * Checks the draw lists that the interface paints for a camera: which shading covers a pixel, how
 * quads are batched, what is clipped or left out, and when a painting is made at all. No pixel is
 * rendered; the tests run frames and read the quads and batches that result. Two paintings are
 * compared byte by byte to show that a partial repaint equals a full one.
 */
#include "veldra-engine/app/run_mode.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-engine/ui/draw_list.hpp"
#include "veldra-engine/ui/tests/screen_fixture.hpp"

#include <cstring>
#include <gmock/gmock.h>

namespace veldra {
namespace {

using testing::ElementsAre;
using enum UiShading;

constexpr Color red = Color::srgb(1, 0, 0);
constexpr Color glass = Color::srgb(0, 0, 1, 0.5f);

class UiPainting : public ScreenFixture {
protected:
    // Needs a frame that painted for this camera: without one there is no list to refer to.
    const UiDrawList& list() const { return *world.resource<UiDrawLists>().find(camera); }

    /// The shadings of the upright quads over the centre of a pixel, in the order they are drawn.
    std::vector<UiShading> drawn_at(float x, float y) const {
        std::vector<UiShading> shadings;
        for (const UiBatch& batch : list().batches) {
            for (const UiQuad& quad : std::span(list().quads).subspan(batch.first, batch.count)) {
                // The area holds its least corner in x and y and its greatest in z and w, measured
                // from the origin in the quad's frame. Half a pixel is added to test the pixel's
                // centre, which keeps whole-numbered edges unambiguous.
                const Rect area{Vec2(quad.area), {quad.area.z, quad.area.w}};
                if (area.contains(Vec2(x, y) + 0.5f - Vec2(quad.frame))) shadings.push_back(batch.shading);
            }
        }
        return shadings;
    }

    Entity camera = world.spawn(Camera::overlay());
};

TEST_F(UiPainting, SpendsCostlyFragmentsOnEdgesOnly) {
    root({.left = 100,
          .top = 100,
          .width = 400,
          .height = 300,
          .border = 1.5,
          .radius = 8,
          .fill = glass,
          .border_color = red,
          .shadow = {.blur = 20, .color = Color::black}});
    frame();
    // The box has one fill, so the other here is the solid middle of the shadow, seen through the
    // glass. The dearer shadings appear only near edges: the blur, the border of 1.5 pixels and
    // the round corner.
    EXPECT_THAT(drawn_at(300, 250), ElementsAre(Fill, Fill));
    EXPECT_THAT(drawn_at(100, 250), ElementsAre(Shadow, Fill, Shape));
    EXPECT_THAT(drawn_at(102, 102), ElementsAre(Shadow, Shape, Shape));
    EXPECT_THAT(drawn_at(90, 250), ElementsAre(Shadow));
    EXPECT_THAT(drawn_at(10, 250), ElementsAre());
}

TEST_F(UiPainting, BatchesAcrossNodesWithoutChangingWhatIsOnTop) {
    const auto screen = root({.direction = FlexDirection::Column, .gap = 20});
    for (int i = 0; i < 8; ++i)
        screen.centered({.width = 90, .height = 50, .fill = glass}).text("\u2588");
    frame();
    // One batch holds the eight fills and one the eight glyphs, as no box overlaps another's text.
    EXPECT_EQ(list().batches.size(), 2u);

    root({.width = 90, .height = 50, .fill = glass});
    frame();
    // This box covers the first glyph. Joining its fill to the first batch would put it beneath
    // the text.
    EXPECT_THAT(drawn_at(45, 25), ElementsAre(Fill, Glyph, Fill));
}

TEST_F(UiPainting, CutsContentToItsClip) {
    const auto clip = root({.width = 200, .height = 200, .radius = 20, .overflow = Overflow::Clip});
    clip.node({.width = 400, .shrink = 0, .fill = red});
    frame();
    // Only the corner needs the costlier shading. Pixel 199 is the last one inside the clip, and
    // at 200 nothing may be left of a child 400 wide.
    EXPECT_THAT(drawn_at(3, 3), ElementsAre(Shape));
    EXPECT_THAT(drawn_at(199, 100), ElementsAre(Fill));
    EXPECT_THAT(drawn_at(200, 100), ElementsAre());
}

TEST_F(UiPainting, DropsWhatAnOpaqueCoverHides) {
    root().text("beneath");
    const Entity cover = root(overlay({.fill = red}));
    frame();
    EXPECT_TRUE(list().covers_target);
    EXPECT_EQ(list().quads.size(), 1u);

    world.edit<Style>(cover)->fill = glass;
    frame();
    EXPECT_FALSE(list().covers_target);
    // Seven letters and the cover itself: glass lets the text show, so nothing may be dropped.
    EXPECT_EQ(list().quads.size(), 8u);
}

TEST_F(UiPainting, PaintsAHoverInTheFrameOfARebuildAndThenRests) {
    int paintings = 0;
    app.add(Last, [&](Ref<UiDrawLists> lists) { paintings += lists.is_changed(); });
    app.observe([](On<PointerEnter> event, Query<Style> styles) { styles.get(event.entity())->fill = red; });
    world.edit_resource<Window>().cursor_position = Vec2(5);
    const Entity node = root({.width = 10, .height = 10});
    frame();
    // The node has no fill of its own, so this quad shows that the observer had coloured it before
    // the same frame was painted.
    ASSERT_EQ(list().quads.size(), 1u);

    // Writing the value that is already there must not cause another painting.
    world.edit<Style>(node)->width = 10;
    app.update(3);
    EXPECT_EQ(paintings, 1);
}

/// A screen of texts with shadows, a gradient, a picture and a moving marker, as a race's display has them.
struct Board {
    Entity clock;
    Entity marker;
    Entity panel;

    static Board build(UiBuilder screen, Handle<Image> picture) {
        const TextStyle ringed{.size = 24, .shadow = TextShadow{{2, 2}, Color::black, 1}};
        screen.text("Zeit", ringed);
        // The initialisers run in the order written, which fixes the order of the children. The
        // clock's set width keeps its node the same size when its digits change.
        return {.clock = screen.text("0:00.0", ringed, {.width = 160}),
                .marker =
                    screen.image(std::move(picture),
                                 {.absolute = true, .left = 10, .top = 300, .width = 12, .height = 12, .fill = red}),
                .panel = screen.node({.width = 200,
                                      .height = 40,
                                      .radius = 6,
                                      .gradients = {linear_gradient(to_right, {{red, 0}, {glass, 100}})}})};
    }
};

/// The quads and batches must be those of a painting of every node.
void expect_same_painting(const UiDrawList& painted, const UiDrawList& whole) {
    // The sizes are asserted first, as the loop and the memcmp below index both lists by the
    // length of one.
    ASSERT_EQ(painted.batches.size(), whole.batches.size());
    for (std::size_t index = 0; index < whole.batches.size(); ++index) {
        EXPECT_EQ(painted.batches[index].shading, whole.batches[index].shading);
        EXPECT_EQ(painted.batches[index].texture, whole.batches[index].texture);
        EXPECT_EQ(painted.batches[index].first, whole.batches[index].first);
        EXPECT_EQ(painted.batches[index].count, whole.batches[index].count);
    }
    ASSERT_EQ(painted.quads.size(), whole.quads.size());
    EXPECT_EQ(std::memcmp(painted.quads.data(), whole.quads.data(), whole.quads.size() * sizeof(UiQuad)), 0);
}

TEST_F(UiPainting, RepaintsWhatChangedAsIfAllWerePaintedAnew) {
    const Handle<Image> picture = world.edit_resource<Assets<Image>>().add(Image::rgba8(2, 2, {}));
    const UiBuilder screen = root({.direction = FlexDirection::Column, .gap = 8});
    const Board board = Board::build(screen, picture);
    frame();
    // The panel moves with the gap, and changes in nothing else; the marker, which is absolute, stays.
    world.edit<Style>(screen)->gap = 12;
    world.edit<Text>(board.clock)->value = "0:01.5";
    world.edit<ImageNode>(board.marker)->tint = glass;
    frame();
    // This has to be a copy, as the next frame paints into the list that list() refers to.
    const UiDrawList painted = list();
    EXPECT_GT(painted.quads.size(), 40u);

    // A new node makes the tree be built again, and every node painted.
    root({.width = 0, .height = 0});
    frame();
    // The root just added has no size and so brings no quad, which lets the two lists be equal.
    expect_same_painting(painted, list());
}

TEST_F(UiPainting, LetsGoOfThePictureOfANodeThatIsGoneWhenTheNodeInItsPlaceIsNotShown) {
    Assets<Image>& images = world.edit_resource<Assets<Image>>();
    const UiBuilder title = root();
    Handle<Image> picture = images.add(Image::rgba8(2, 2, std::vector<std::uint8_t>(16)));
    const AssetId cover = picture.id();
    // The handle is moved into the node, and the test keeps only the id. A handle left behind in a
    // batch or a painting kept for reuse would hold the image alive.
    title.image(std::move(picture), {.width = 100, .height = 100});
    frame();
    ASSERT_EQ(list().batches.size(), 1u);
    ASSERT_EQ(list().batches.front().texture.id(), cover);

    // The next screen is built anew, and its node of the same place in the tree is hidden.
    world.despawn(title);
    root().node({.display = false, .width = 100, .height = 100, .fill = red});
    frame();
    frame();
    EXPECT_TRUE(list().batches.empty());
    EXPECT_EQ(images.get(cover), nullptr) << "only the title's node held the picture";
}

TEST_F(UiPainting, PaintsNothingForARunThatShowsNothingButLaysOut) {
    world.insert_resource(NothingShown{});
    const Entity node = root({.width = 10, .height = 10, .fill = red});
    frame();
    EXPECT_EQ(world.resource<UiDrawLists>().find(camera), nullptr);
    EXPECT_EQ(rect(node).size(), Vec2(10));
}

TEST(UiGradient, MixesAtTheHintAndKeepsItsHueTowardsTransparency) {
    const ColorStop stops[] = {{Color::black, 20, 0.25f}, {Color::white, 60}, {Color::transparent, 100}};
    EXPECT_EQ(gradient_color(stops, 0), Color::black);
    // The hint puts the even mix a quarter of the way from 20 to 60, at 30.
    EXPECT_NEAR(gradient_color(stops, 30).to_oklab().x, 0.5f, 0.001f);
    EXPECT_NEAR(gradient_color(stops, 80).r, 1.0f, 0.001f);
    // Halfway from 60 to 100 the alpha is 0.5, while red stays at 1: the black behind the
    // transparent stop must not darken the white.
    EXPECT_NEAR(gradient_color(stops, 80).a, 0.5f, 0.001f);
}

} // namespace
} // namespace veldra
