/*
 * Checks which node the pointer finds and which events it sends, through clicks, drags, rebuilds,
 * stacking and scrolling. Observers write each event on a labelled node into a log as a verb and a
 * name; the helpers move the cursor or send a button, run a frame and hand back what was logged
 * since.
 */
#include "veldra-engine/ui/tests/screen_fixture.hpp"

#include <gmock/gmock.h>

namespace veldra {
namespace {

using testing::ElementsAre;

struct Label {
    std::string name;
};

struct Heard {
    std::vector<std::string> events;
};

class UiPicking : public ScreenFixture {
protected:
    UiPicking() {
        world.init_resource<Heard>();
        listen<PointerEnter>("enter");
        listen<PointerLeave>("leave");
        listen<PointerPress>("press");
        listen<PointerDrag>("drag");
        listen<PointerClick>("click");
    }

    template <class Event>
    void listen(std::string verb) {
        // The verb is captured by value, as the observer outlives this call. Events on nodes
        // without a label go unrecorded.
        app.observe([verb](On<Event> event, Query<const Label> labels, Heard& heard) {
            if (const Label* label = labels.get(event.entity())) heard.events.push_back(verb + " " + label->name);
        });
    }

    std::vector<std::string> next_events() {
        frame();
        // Taking the log empties it, so events discarded by one call don't turn up in the next.
        return std::exchange(world.edit_resource<Heard>().events, {});
    }

    std::vector<std::string> move_to(float x, float y) {
        world.edit_resource<Window>().cursor_position = Vec2(x, y);
        return next_events();
    }

    std::vector<std::string> button(bool pressed) {
        world.send(MouseButtonInput{MouseButton::Left, pressed});
        return next_events();
    }

    Entity at(float x, float y) const { return world.resource<UiStack>().node_at({x, y}); }
};

TEST_F(UiPicking, ReportsAClickToTheNodeAndItsAncestors) {
    const auto card = root({.padding = 50}).with(Label{"card"});
    const auto ok = card.node({.width = 100, .height = 40}).with(Label{"ok"}, Hover{}, RelativeCursor{});
    // The text is labelled too, yet no event may name it.
    ok.text("OK").with(Label{"text"});
    frame();

    EXPECT_THAT(move_to(55, 60), ElementsAre("enter ok", "enter card"));
    EXPECT_THAT(button(true), ElementsAre("press ok", "press card"));
    EXPECT_THAT(button(false), ElementsAre("click ok", "click card"));

    button(true);
    EXPECT_THAT(move_to(175, 60), ElementsAre("leave ok", "drag ok", "drag card"));
    EXPECT_EQ(*world.get<Hover>(ok), (Hover{.over = false, .pressed = true}));
    // Measured from the node's centre in units of its size: (175 - 100) / 100 = 0.75 and (60 - 70)
    // / 40 = -0.25.
    EXPECT_EQ(world.get<RelativeCursor>(ok)->position, Vec2(0.75f, -0.25f));
    EXPECT_THAT(button(false), ElementsAre());

    move_to(55, 60);
    // No frame runs between this press and the release sent by button(), so one frame has to
    // report both, in order.
    world.send(MouseButtonInput{MouseButton::Left, true});
    EXPECT_THAT(button(false), ElementsAre("press ok", "press card", "click ok", "click card"));
}

TEST_F(UiPicking, KeepsHoverAndPressAcrossARebuild) {
    const auto screen = root();
    const auto rebuild = [&](int width) {
        return screen.clear().node({.width = width, .height = 40}).with(Label{"ok"}, Hover{});
    };
    rebuild(100);
    move_to(10, 10);
    button(true);
    const Entity successor = rebuild(100);
    // The new node is entered but not pressed again: it takes over the press of the node it
    // replaces, so the release still counts as a click.
    EXPECT_THAT(next_events(), ElementsAre("enter ok"));
    EXPECT_EQ(*world.get<Hover>(successor), (Hover{true, true}));
    EXPECT_THAT(button(false), ElementsAre("click ok"));

    button(true);
    rebuild(200);
    next_events();
    EXPECT_THAT(button(false), ElementsAre()) << "another node lies there now";
}

TEST_F(UiPicking, FindsTheFrontNode) {
    const Entity back = root(overlay({.z = -1}));
    const auto screen = root(overlay({.pick = Pick::Ignore}));
    const auto frame_node = screen.node({.width = 100, .height = 100, .radius = 40, .overflow = Overflow::Clip});
    const Entity clipped = frame_node.node({.width = 300, .shrink = 0});
    const Entity lifted = screen.node({.absolute = true, .left = 200, .width = 50, .height = 50, .z = 1});
    const Entity later = root({.left = 225, .width = 50, .height = 50});
    const Entity diamond = root({.left = 400, .top = 100, .width = 100, .height = 100, .rotation = pi / 4});
    root(overlay({.z = 9})).with(Visibility::Hidden).node({.grow = 1});
    frame();

    EXPECT_EQ(at(50, 50), clipped);
    // The round corner and the overflow at x = 150 are cut away for the pointer as they are for
    // the eye. The screen itself ignores the pointer, which falls through to the back.
    EXPECT_EQ(at(2, 2), back);
    EXPECT_EQ(at(150, 50), back);
    // Both boxes cover this point. The z of 1 lifts the node above a root that was added after it.
    EXPECT_EQ(at(230, 10), lifted);
    EXPECT_EQ(at(250, 10), later);
    EXPECT_EQ(at(450, 85), diamond);
    // Inside the square before it is turned, but outside the diamond, which is 47 + 47 = 94 from
    // the centre against a reach of 70.7.
    EXPECT_EQ(at(403, 103), back);
}

TEST_F(UiPicking, ScrollsWithinTheContent) {
    const auto list = root(
        {.width = 100, .height = 100, .direction = FlexDirection::Column, .padding = 10, .overflow = Overflow::Scroll});
    list.node({.height = 100, .shrink = 0});
    const Entity lower = list.node({.height = 100, .shrink = 0}).with(Label{"lower"});
    move_to(50, 50);
    EXPECT_EQ(computed(list).content_size.y, 220);
    EXPECT_FALSE(at(50, 150));

    world.send(MouseWheel{{0, -10}});
    EXPECT_THAT(next_events(), ElementsAre("enter lower"));
    // The scroll stops at 220 - 100 = 120, which brings the lower node from 110 up to -10, its end
    // at 90. It is entered although the cursor never moved.
    EXPECT_EQ(world.get<ScrollPosition>(list)->y, 120);
    EXPECT_EQ(rect(lower).max.y, 90);
}

} // namespace
} // namespace veldra
