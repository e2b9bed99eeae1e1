/*
 * Feeds hand-built boards and flags to the functions behind the world record line and compares the
 * sentence, the shortened name or the ghost decision. The functions take all board data as
 * arguments, so no app or connection is set up.
 */
#include "base/i18n.hpp"
#include "menu/world_record_line.hpp"
#include "shell/tests/language_scope.hpp"

#include <gtest/gtest.h>

namespace halvoria::menu {
namespace {

// Gives a first place with a recorded ghost, so that a test has to change only the field it is
// about.
online::BoardEntry entry(std::string player, double seconds, online::PlayerId id = 7) {
    return {.place = 1, .player = {.id = id, .name = std::move(player)}, .seconds = seconds, .ghost = true};
}

TEST(WorldRecordLine, NamesTimeHolderAndOwnPlace) {
    const LanguageScope english(Language::English);
    // 125.37 seconds are 2 minutes and 5.37 seconds, shown with one rounded decimal as 02:05.4.
    online::BoardRecord board{.entries = {entry("Kira#1234", 125.37)}};
    EXPECT_EQ(world_record_text({.has_board = true, .board = &board}), "World record: 02:05.4 by Kira");
    board.mine = online::BoardEntry{.place = 3};
    EXPECT_EQ(world_record_text({.has_board = true, .board = &board}), "World record: 02:05.4 by Kira · you are 3.");
}

TEST(WorldRecordLine, EndlessRecordsNameTheirHeight) {
    const LanguageScope english(Language::English);
    online::BoardRecord board{.entries = {entry("Kira", 61.0)}};
    board.entries[0].reached = 20;
    EXPECT_EQ(world_record_text({.has_board = true, .board = &board, .endless = true}),
              "World record: Section 20 · 01:01.0 by Kira");
    // 20 is the last value named as a section; 21 is the first that reads as the summit.
    board.entries[0].reached = 21;
    EXPECT_EQ(world_record_text({.has_board = true, .board = &board, .endless = true}),
              "World record: Summit · 01:01.0 by Kira");
}

TEST(WorldRecordLine, SaysWhyThereIsNoRecord) {
    const LanguageScope english(Language::English);
    const online::BoardRecord empty;
    EXPECT_EQ(world_record_text({.has_board = false, .connected = true}), "");
    EXPECT_EQ(world_record_text({.has_board = true, .board = &empty}), "World record: still open");
    EXPECT_EQ(world_record_text({.has_board = true, .connected = true}), "Loading world record …");
    // The developer flag alone is enough for the loading text, without a connection.
    EXPECT_EQ(world_record_text({.has_board = true, .dev_boards = true}), "Loading world record …");
    EXPECT_EQ(world_record_text({.has_board = true}), "World record: online only");
}

TEST(WorldRecordLine, HolderNamesLoseTheirNumber) {
    EXPECT_EQ(holder_name("Kira#1234"), "Kira");
    EXPECT_EQ(holder_name("Kira"), "Kira");
    EXPECT_EQ(holder_name("#1234"), "");
}

TEST(WorldRecordLine, TheRecordGhostIsAskedForOnlyWhenItIsSomebodyElses) {
    online::BoardRecord board{.entries = {entry("Kira", 60.0, 7)}};
    // An own id of 0 means unknown, so nothing speaks against the ghost.
    EXPECT_TRUE(wants_record_ghost(board, 0, true));
    EXPECT_TRUE(wants_record_ghost(board, 8, true));
    EXPECT_FALSE(wants_record_ghost(board, 7, true)) << "the player holds it";
    EXPECT_FALSE(wants_record_ghost(board, 8, false)) << "the player does not want it";
    // The own entry on the board outweighs the id passed in: 7 equals the holder's 7, although the
    // argument is 0.
    board.mine = online::BoardEntry{.player = {.id = 7}};
    EXPECT_FALSE(wants_record_ghost(board, 0, true)) << "the board says the player holds it";
    board.entries[0].ghost = false;
    // Removes the own entry, so that the missing recording is the only reason left for a refusal.
    board.mine.reset();
    EXPECT_FALSE(wants_record_ghost(board, 8, true)) << "no recording of the run";
}

} // namespace
} // namespace halvoria::menu
