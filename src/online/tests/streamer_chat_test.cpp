/*
 * Checks the chat rules without a connection: lines go straight into handle_chat_line, and the
 * tests read the ballots, join queue and talkers it leaves in a Streamer. Counting votes, removing
 * names and drawing options are tested as plain functions.
 */
#include "online/streamer_chat.hpp"

#include <algorithm>

#include <gtest/gtest.h>

namespace halvoria {
namespace {

TEST(StreamerChat, TheMostVotesWinAndTiesGoToTheLowerOption) {
    // Each row pairs the counts with the winning option and its votes. {2, 5, 5} gives option 1
    // with 5, the lower of the tied two, and no votes at all give option 0.
    const std::vector<std::pair<std::array<std::uint64_t, 3>, VoteResult>> cases{
        {{0, 0, 0}, {0, 0}}, {{2, 5, 5}, {1, 5}}, {{3, 1, 3}, {0, 3}}, {{0, 0, 1}, {2, 1}}};
    for (const auto& [counts, winner] : cases)
        EXPECT_EQ(vote_winner(counts), winner) << counts[0] << counts[1] << counts[2];
}

TEST(StreamerChat, RemovingANameTakesEveryExactCopy) {
    std::vector<std::string> names{"Ann", "bo", "Ann", "ann"};
    remove_name(names, "Ann");
    EXPECT_EQ(names, (std::vector<std::string>{"bo", "ann"}));
    remove_name(names, "Cy");
    EXPECT_EQ(names.size(), 2u);
}

TEST(StreamerChat, LinesVoteJoinAndKeepTheLatestWriters) {
    Streamer streamer;
    streamer.vote = Vote{};
    handle_chat_line(streamer, "Ann", "!2");
    handle_chat_line(streamer, "Ann", "  !3 go");
    handle_chat_line(streamer, "Bo", "! 1");
    handle_chat_line(streamer, "Cy", "!4");
    handle_chat_line(streamer, "Di", "vote !1");
    // Ballots count options from zero, so "!3" is kept as 2 and replaces Ann's earlier vote. "!
    // 1", "!4" and "vote !1" cast nothing.
    EXPECT_EQ(streamer.vote->ballots, (std::map<std::string, std::size_t>{{"Ann", 2}}));

    handle_chat_line(streamer, "Eve", "!JOIN now please");
    handle_chat_line(streamer, "eve", "!join");
    handle_chat_line(streamer, "Fay", "hi !join");
    EXPECT_EQ(streamer.joined, (std::vector<std::string>{"Eve"}));

    // The block ignores case: "GUS" also stops "Gus".
    streamer.blocked = {"GUS"};
    handle_chat_line(streamer, "Gus", "!join");
    handle_chat_line(streamer, "Gus", "!1");
    EXPECT_EQ(streamer.joined.size(), 1u) << "a blocked viewer takes no bot";
    EXPECT_EQ(streamer.vote->ballots.at("Gus"), 0u) << "but still votes";
    EXPECT_EQ(std::ranges::count(streamer.talkers, "Gus"), 0);

    streamer.talkers.clear();
    // One writer more than the list holds, so w0 drops out. Writing again moves a name to the end
    // instead of adding it twice.
    for (int writer = 0; writer < 41; ++writer)
        handle_chat_line(streamer, "w" + std::to_string(writer), "hello");
    EXPECT_EQ(streamer.talkers.size(), most_talkers);
    EXPECT_EQ(streamer.talkers.front(), "w1");
    handle_chat_line(streamer, "w1", "again");
    EXPECT_EQ(streamer.talkers.back(), "w1");
    EXPECT_EQ(streamer.talkers.front(), "w2");
}

TEST(StreamerChat, TheJoinQueueHoldsAHundred) {
    Streamer streamer;
    for (int viewer = 0; viewer < 101; ++viewer)
        handle_chat_line(streamer, "v" + std::to_string(viewer), "!join");
    EXPECT_EQ(streamer.joined.size(), most_joined);
    // The last viewer finds the queue full but is still noted as a talker.
    EXPECT_EQ(streamer.talkers.back(), "v100");
}

TEST(StreamerChat, VoteOptionsAreThreeDifferentEffects) {
    std::uint64_t rng = 0x9e3779b97f4a7c15;
    const auto first = draw_vote_options(rng);
    EXPECT_NE(rng, 0x9e3779b97f4a7c15u);
    EXPECT_TRUE(first[0] != first[1] && first[1] != first[2] && first[0] != first[2]);
}

} // namespace
} // namespace halvoria
