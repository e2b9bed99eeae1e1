/*
 * Checks the menu's list helpers on plain values, without an app or a world, with inputs that sit
 * on the edges of their rules.
 */
#include "base/profile.hpp"
#include "menu/menu_lists.hpp"

#include <gmock/gmock.h>

namespace halvoria::menu {
namespace {

using testing::ElementsAre;

TEST(MenuLists, DedupFoldsOnlyAsciiCase) {
    std::vector<std::string> names{"ab", "Ab ", "AB", "Zoë", "aB", "ZOË"};
    // The given name is taken out along with its other spellings: "ab", "AB" and "aB" go, while
    // "Ab " stays for its trailing space.
    dedup_names(names, "Ab");
    EXPECT_THAT(names, ElementsAre("Ab ", "Zoë", "ZOË"));
    dedup_names(names, "zoë");
    EXPECT_THAT(names, ElementsAre("Ab ", "ZOË")) << "Ë is not folded";
}

TEST(MenuLists, CommunityActionsLeaveTheQueueInTheirOrder) {
    UiActions actions;
    actions.push(Action::Start);
    actions.push(CommunityAction(CommunityAction::Page, -1));
    actions.push(Action::OpenCommunity);
    actions.push(Action::Quit);
    // The list starts with an item to show that drained actions are added behind it rather than
    // replacing it.
    std::vector<CommunityItem> drained{{7, 1}};
    drain_community_actions(actions, drained);
    EXPECT_THAT(actions.list, ElementsAre(Action(Action::Start), Action(Action::Quit)));
    EXPECT_THAT(drained,
                ElementsAre(CommunityItem{7, 1}, CommunityItem{static_cast<std::uint8_t>(CommunityAction::Page), -1},
                            CommunityItem{open_community_kind, 0}));
}

TEST(MenuLists, BracketRatingsReadTheDuelBelowTwoAndTheLargestFromSix) {
    profile::Profile career;
    career.rating = 2100;
    // Only bracket 2 has an entry: 0 and 2 read its 1600, 3 finds none and gets 1500, and 6 and 9
    // take the career rating of 2100.
    career.ratings = {{2, 1600}};
    const std::vector<std::uint8_t> brackets{0, 2, 3, 6, 9};
    using Row = std::pair<std::uint8_t, std::int32_t>;
    EXPECT_THAT(bracket_ratings(brackets, career),
                ElementsAre(Row{0, 1600}, Row{2, 1600}, Row{3, 1500}, Row{6, 2100}, Row{9, 2100}));
}

TEST(MenuLists, FakeGroupMembersCarryHeroReadinessAndFame) {
    const std::array<std::string, 6> names{"A", "B", "C", "D", "E", "F"};
    const std::array<std::int32_t, 6> fame{1500, -20, 1700, 0, 0, 0};
    std::vector<veldra::online::Member> members;
    // Six names go in, but the size of 3 keeps the first three. Ids count from 1, so the member at
    // index 1 is player 2.
    fake_group_members(names, fame, 0, 3, members);
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[1].player, (veldra::online::Player{.id = 2, .name = "B"}));
    EXPECT_EQ(members[2].state["hero"].as_u64(), 10u);
    EXPECT_EQ(members[0].state["ready"].as_bool(), true);
    EXPECT_EQ(members[2].state["ready"].as_bool(), false);
    EXPECT_EQ(members[1].state["fame"].as_i64(), -20);
}

} // namespace
} // namespace halvoria::menu
