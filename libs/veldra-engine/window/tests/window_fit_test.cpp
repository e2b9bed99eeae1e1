#include "veldra-engine/window/window_fit.hpp"

#include <gtest/gtest.h>

namespace veldra {
namespace {

TEST(FitWindow, KeepsWhatFitsAndShrinksTheRestInItsShape) {
    struct Case {
        IVec2 wanted;
        IVec2 room;
        IVec2 opened;
    };
    const Case cases[] = {
        {{1600, 900}, {1920, 1040}, {1600, 900}},
        {{1600, 900}, {1600, 900}, {1600, 900}},
        // A laptop of 1366 by 768 with its task bar and the window's frame taken off: the height decides.
        {{1600, 900}, {1350, 700}, {1244, 700}},
        {{1600, 900}, {1000, 900}, {1000, 562}},
        // 1920 by 1080 at 150 %, in points.
        {{1600, 900}, {1280, 690}, {1226, 690}},
        {{1600, 900}, {0, 0}, {1600, 900}},
        {{1600, 900}, {-5, 700}, {1600, 900}},
        {{1600, 900}, {1, 1}, {1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fit_window(c.wanted, c.room), c.opened) << c.room.x << " by " << c.room.y;
    }
}

} // namespace
} // namespace veldra
