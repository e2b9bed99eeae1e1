/*
 * Follows a group start from the leader's button press through the JSON setup to what a follower
 * reads from it, by calling the functions directly without an app. Readers meet bad input in two
 * ways: seats and setup values fall back to defaults one by one, while a shared course is taken
 * whole or not at all, because half a course would be a different race.
 */
#include "online/group_start.hpp"

#include "base/action.hpp"
#include "base/race_choice.hpp"
#include "online/tests/json_text.hpp"
#include "veldra-base/records/json.hpp"

#include <gtest/gtest.h>

namespace halvoria::online {
namespace {

// Ids count from 1 and names from 0, so the leader is the first member, "P#0" with id 1.
Group group_of(std::size_t members) {
    Group group{.code = "ABCDEF", .leader = 1};
    for (std::size_t member = 0; member < members; ++member)
        group.members.push_back({.player = {.id = member + 1, .name = "P#" + std::to_string(member)}});
    return group;
}

TEST(GroupStart, StartIsTakenOnlyInAGroupOfTwoOrMore) {
    UiActions actions;
    // Start is in the list twice: a successful take removes both and keeps the order of the rest,
    // while a refused one leaves all four for the menu.
    actions.list = {Action::Start, Action::Quit, Action::Start, Action::Menu};
    const Group alone = group_of(1);
    EXPECT_FALSE(take_group_start(actions, &alone));
    EXPECT_FALSE(take_group_start(actions, nullptr));
    EXPECT_EQ(actions.list.size(), 4u);
    const Group two = group_of(2);
    EXPECT_TRUE(take_group_start(actions, &two));
    EXPECT_EQ(actions.list, (std::vector<Action>{Action::Quit, Action::Menu}));
}

TEST(GroupStart, SeatsGoOutAsSixAndComeBackSafely) {
    Group eight = group_of(8);
    // Only a whole number that is not negative counts as a hero: 4 goes out as it is, -4 as 0.
    eight.members[0].state = json(R"({"hero":4})");
    eight.members[1].state = json(R"({"hero":-4})");
    eight.members[2].state = json(R"({"hero":"4"})");
    const Value seats = group_seats(eight);
    ASSERT_EQ(seats.as_array()->size(), 6u);
    EXPECT_EQ(write_json(seats.as_array()->front()), R"({"id":1,"name":"P#0","hero":4})");
    EXPECT_EQ(seats.as_array()->at(1)["hero"].as_u64(), 0u);

    // An entry that cannot be read keeps its place with name "?", id 0 and hero 0, so four entries
    // give four seats. Hero 30 is out of range and becomes 1, and 2.0 is not taken as a whole
    // number.
    const std::vector<Seat> read =
        read_seats(json(R"([{"hero":30},"x",{"id":-1,"name":5,"hero":2.0},{"id":9,"name":"Z"}])"));
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0].name, "?");
    EXPECT_EQ(read[0].hero, 1u);
    EXPECT_EQ(read[1].name, "?");
    EXPECT_EQ(read[2].id, 0u);
    EXPECT_EQ(read[2].hero, 0u);
    EXPECT_EQ(read[3].id, 9u);
    EXPECT_TRUE(read_seats(json(R"({"seats":1})")).empty());
}

TEST(GroupStart, SharedCoursesReadOnlyWhole) {
    const course::SharedCourse course{"Turm", "Ann", "HV1:abc"};
    EXPECT_TRUE(write_shared_course(std::nullopt).is_null());
    EXPECT_EQ(read_shared_course(write_shared_course(course)), course);
    EXPECT_EQ(read_shared_course(json(R"(["Turm","Ann","HV1:abc"])")), course);
    for (std::string_view bad : {"null", R"({"name":"a","author":"b"})", R"(["a","b"])", R"(["a","b",3])"})
        EXPECT_FALSE(read_shared_course(json(bad))) << bad;
}

TEST(GroupStart, AFollowerReadsTheSetupWithDefaults) {
    // "Hardcore" and "Kaltarra" are accepted as other names for Endlos and Dirazud. Attacks given
    // as text is not a boolean, so the default stays.
    const StartSetup plain = read_start_setup(json(R"({"v":1,"mode":"Hardcore","site":"Kaltarra","attacks":"yes"})"));
    EXPECT_EQ(plain.mode, Mode::Endlos);
    EXPECT_EQ(plain.site, course::SiteId::Dirazud);
    EXPECT_TRUE(plain.attacks);
    EXPECT_EQ(plain.minutes, 15.0f);
    EXPECT_FALSE(plain.course);
    EXPECT_FALSE(plain.course_unreadable) << "no course is the built-in one";

    // An unknown mode is left empty instead of being replaced, and -2 bots become 0; the good
    // values beside them are still read.
    const StartSetup full = read_start_setup(json(
        R"({"mode":"Nope","bots":-2,"attacks":false,"minutes":4,"weather":12,"course":{"name":"T","author":"A","text":"x"}})"));
    EXPECT_FALSE(full.mode);
    EXPECT_EQ(full.bots, 0u);
    EXPECT_FALSE(full.attacks);
    EXPECT_EQ(full.minutes, 4.0f);
    EXPECT_EQ(full.weather, 12u);
    EXPECT_EQ(full.course, (course::SharedCourse{"T", "A", "x"}));

    EXPECT_TRUE(read_start_setup(json(R"({"course":{"name":"T"}})")).course_unreadable);
    EXPECT_FALSE(read_start_setup(json(R"({"course":null})")).course_unreadable);
}

TEST(GroupStart, TheLeaderWritesEveryKey) {
    RaceChoice choice;
    choice.mode = Mode::Solo;
    choice.site = course::SiteId::Kueste;
    // The seed has all 64 bits set, but a JSON number is often held as a double, which is exact
    // for whole numbers only up to 2^53. It is therefore written as 2^53 - 1.
    const Value setup = start_setup(
        {.choice = choice, .bots = 2, .minutes = 4.0f, .author = "Ann#1", .weather_seed = ~std::uint64_t{0}},
        group_of(2), 77);
    EXPECT_EQ(setup["v"].as_u64(), 77u);
    EXPECT_EQ(setup["rated"].as_bool(), true);
    EXPECT_EQ(setup["mode"].as_text(), "Solo");
    EXPECT_EQ(setup["site"].as_text(), "Kueste");
    EXPECT_EQ(setup["weather"].as_u64(), (std::uint64_t{1} << 53) - 1);
    EXPECT_TRUE(setup["course"].is_null());
    const StartSetup read = read_start_setup(setup);
    EXPECT_EQ(read.seats.size(), 2u);
    EXPECT_EQ(read.bots, 2u);
    EXPECT_EQ(read.minutes, 4.0f);
}

} // namespace
} // namespace halvoria::online
