/*
 * Checks the scripted pad at two levels: the parser alone, given a script, a phase and a time, and
 * then the whole plugin, run frame by frame with its script in an environment variable. The plugin
 * tests read the outcome from the pad entity, the log and `PadNav`.
 */
#include "ui/pad/dev_pad.hpp"
#include "ui/pad/pad_nav.hpp"
#include "ui/pad/pad_plugin.hpp"
#include "ui/tests/ui_app.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/scoped_env.hpp"

#include <gmock/gmock.h>

#include <limits>

namespace halvoria {
namespace {

using enum GamepadButton;
using testing::ElementsAre;

TEST(PadScript, ReadsPressesAndLeavesOutWhatItCannot) {
    constexpr float never = std::numeric_limits<float>::max();
    EXPECT_THAT(parse_pad_script("sony;0.5:down;1:a", Phase::Title, 0),
                ElementsAre(PadScriptEvent{0.5f, DPadDown}, PadScriptEvent{1.0f, South}));
    // An entry that names the current phase counts from the third argument, 4 + 2 = 6, while one
    // without a phase keeps its 3. The order stays that of the script, not of the times.
    EXPECT_THAT(parse_pad_script("Title@2:a;3:lb", Phase::Title, 4),
                ElementsAre(PadScriptEvent{6.0f, South}, PadScriptEvent{3.0f, LeftShoulder}));
    // An entry for another phase is kept with a time that is not reached, rather than dropped.
    EXPECT_THAT(parse_pad_script("Title@2:a", Phase::Results, 4), ElementsAre(PadScriptEvent{never, South}));
    // An unknown button, an unreadable time, an unknown phase, a missing button and a missing time
    // each cost only their own entry.
    EXPECT_THAT(parse_pad_script("1:jump;soon:a;Lobby@1:a;2:;:b;3:start", Phase::Title, 0),
                ElementsAre(PadScriptEvent{3.0f, Start}));
}

class DevPadRun : public UiApp {
protected:
    explicit DevPadRun(Phase phase = Phase::Title) : UiApp(phase) { app.add_plugin<PadPlugin>(); }

    // Null as long as there is no pad, so a frame has to run before the result is used.
    const Gamepad* dev_pad() {
        const auto pads = world.query<const Gamepad>();
        return pads.empty() ? nullptr : pads.first();
    }
};

TEST_F(DevPadRun, PlaysTheScriptOnASonyPad) {
    const ScopedEnv script("HALVORIA_DEV_PAD", "sony;0.5:down;0.5:x;1:rb");
    const LogCapture log;
    frame();
    ASSERT_TRUE(dev_pad());
    EXPECT_EQ(dev_pad()->vendor_id, 0x054C);
    frame(29);
    EXPECT_FALSE(dev_pad()->pressed(DPadDown));
    frame(3);
    EXPECT_TRUE(dev_pad()->pressed(DPadDown)) << "half a second after the start";
    EXPECT_TRUE(dev_pad()->pressed(West)) << "in the same frame";
    frame(7);
    EXPECT_FALSE(dev_pad()->pressed(DPadDown)) << "held for a tenth";
    frame(30);
    EXPECT_EQ(log.count("dev pad: RightTrigger"), 1);
    EXPECT_TRUE(world.resource<PadNav>().playstation);
}

TEST_F(DevPadRun, WaitsForThePhaseItNames) {
    const ScopedEnv script("HALVORIA_DEV_PAD", "Results@0.2:a;0.1:y");
    frame(40);
    EXPECT_FALSE(dev_pad()->pressed(North)) << "held back by the press before it";
    world.edit_resource<NextState<Phase>>().set(Phase::Results);
    // 16 frames are about 0.27 s, past the 0.2 s of the script but still within the tenth for
    // which South is held.
    frame(16);
    EXPECT_TRUE(dev_pad()->pressed(South));
    EXPECT_TRUE(dev_pad()->pressed(North));
}

class DevPadWhileLoading : public DevPadRun {
protected:
    DevPadWhileLoading() : DevPadRun(Phase::Loading) {}
};

TEST_F(DevPadWhileLoading, StartsOnlyWhenTheScriptNamesLoading) {
    {
        const ScopedEnv script("HALVORIA_DEV_PAD", "0.1:y");
        frame(20);
        EXPECT_FALSE(dev_pad()->pressed(North));
    }
    const ScopedEnv script("HALVORIA_DEV_PAD", "Loading@0:a;0.1:y");
    frame(8);
    EXPECT_TRUE(dev_pad()->pressed(North));
}

} // namespace
} // namespace halvoria
