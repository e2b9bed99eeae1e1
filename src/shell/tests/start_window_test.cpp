/*
 * Checks that `start_window` and `start_audio` follow the settings in a shown run and override
 * them in a hidden one.
 */
#include "shell/start_window.hpp"

#include <gtest/gtest.h>

namespace halvoria {
namespace {

TEST(StartWindow, AHiddenRunShowsAndPlaysNothingWhateverTheSettings) {
    // Full screen and a master volume above 0 give the hidden run something to override.
    const Settings settings{.master = 0.7f, .music = 0.2f, .full_screen = true};
    const Window shown = start_window(settings, false);
    EXPECT_EQ(shown.title, "Halvoria Vavo");
    EXPECT_EQ(shown.size, UVec2(1600, 900));
    EXPECT_TRUE(shown.full_screen);
    EXPECT_EQ(start_audio(settings, false).master, 0.7f);

    const Window hidden = start_window(settings, true);
    EXPECT_FALSE(hidden.visible);
    EXPECT_FALSE(hidden.full_screen);
    EXPECT_EQ(start_audio(settings, true).master, 0.0f);
    // Silence comes from the master volume alone; the music volume keeps its setting.
    EXPECT_EQ(start_audio(settings, true).music, 0.2f);
}

} // namespace
} // namespace halvoria
