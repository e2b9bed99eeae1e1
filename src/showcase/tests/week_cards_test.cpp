#include "base/i18n.hpp"
#include "showcase/week_cards.hpp"

#include <gtest/gtest.h>

namespace halvoria {
namespace {

TEST(WeekCards, LabelsFollowTheIsoWeekOfEachCard) {
    set_language(Language::English);
    // Week 2900 has its Thursday on 2025-07-31.
    EXPECT_EQ(week_label(2900, 0), "WEEK 30");
    EXPECT_EQ(week_label(2900, 1), "WEEK 31 \u00b7 NOW");
    EXPECT_EQ(week_label(2900, 2), "WEEK 32 \u00b7 SOON");
    // The week whose Thursday is 2026-01-01 is the first; that of 2020-12-31 the 53rd.
    EXPECT_EQ(week_label(20454 / 7, 1), "WEEK 1 \u00b7 NOW");
    EXPECT_EQ(week_label(18627 / 7, 1), "WEEK 53 \u00b7 NOW");
    // Before the first week the first card stays on week 0.
    EXPECT_EQ(card_week(0, 0), card_week(0, 1));
    set_language(Language::German);
    EXPECT_EQ(week_label(2900, 2), "KW 32 \u00b7 BALD");
    set_language(Language::English);
}

} // namespace
} // namespace halvoria
