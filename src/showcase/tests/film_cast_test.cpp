/*
 * Checks who races in a title take and where. `take_start_node` picks the node from the course and
 * the mode, `take_cast` places the racers around that node, and `cast_loadout` turns the ability
 * names of one of them into places in the ability list.
 */
#include "combat/ability.hpp"
#include "combat/loadout.hpp"
#include "course/course.hpp"
#include "showcase/film_cast.hpp"

#include <gtest/gtest.h>

namespace halvoria {
namespace {

course::Course course_of(std::size_t nodes, std::vector<std::size_t> section_starts = {}) {
    course::Course course;
    course.route.resize(nodes);
    course.section_starts = std::move(section_starts);
    return course;
}

TEST(FilmCast, EachModeStartsWhereItsClipShowsMost) {
    EXPECT_EQ(take_start_node(course_of(100), Mode::Wettkampf), 12u);
    // 12 percent of 20 nodes would be node 2, so the lower limit applies.
    EXPECT_EQ(take_start_node(course_of(20), Mode::Wettkampf), 6u) << "never before node 6";
    EXPECT_EQ(take_start_node(course_of(100), Mode::Solo), 45u);
    EXPECT_EQ(take_start_node(course_of(100), Mode::Endlos), 50u) << "fewer than 11 sections: the middle";
    std::vector<std::size_t> starts(12);
    for (std::size_t i = 0; i < starts.size(); ++i)
        starts[i] = 7 * i;
    // With enough sections the take starts 4 nodes before the start of section 10: 70 - 4 = 66. A
    // start of 8 would give 4, which the same lower limit raises to 6.
    EXPECT_EQ(take_start_node(course_of(100, starts), Mode::Endlos), 66u);
    starts[10] = 8;
    EXPECT_EQ(take_start_node(course_of(100, starts), Mode::Endlos), 6u);
}

TEST(FilmCast, TheCompetitionRacesSixBotsInPairs) {
    const auto cast = take_cast(Mode::Wettkampf, 12, 4);
    ASSERT_EQ(cast.size(), 6u);
    for (std::size_t i = 0; i < cast.size(); ++i) {
        // Two bots share a node, from 3 nodes before the start node up to 1 before it: 9, 9, 10,
        // 10, 11, 11.
        EXPECT_EQ(cast[i].node, 9 + i / 2);
        EXPECT_TRUE(cast[i].backdrop);
        EXPECT_EQ(cast[i].index, i);
    }
    EXPECT_EQ(cast[5].rating, 1700 + 655 % 700);
    EXPECT_EQ(cast[5].hero, 28u);
    EXPECT_EQ(cast[4].attack, "todesgriff");
    EXPECT_EQ(cast[4].rescue, "greifhaken");

    const auto solo = take_cast(Mode::Solo, 1, 7);
    ASSERT_EQ(solo.size(), 2u);
    EXPECT_EQ(solo[0].name, "Du");
    EXPECT_EQ(solo[0].node, 0u);
    EXPECT_TRUE(solo[1].ghost);
    EXPECT_EQ(solo[1].hero, 7u);
    EXPECT_FALSE(solo[1].backdrop);
}

TEST(FilmCast, ABotsLoadoutNeedsEverySlotAndItsPicks) {
    combat::AbilityList abilities;
    // The last entry differs from an earlier one by a single letter at its end, so a search that
    // compared only beginnings could pick the wrong ability.
    for (const auto& [id, slot] :
         std::vector<std::pair<std::string, combat::Slot>>{{"schlag", combat::Slot::Basic},
                                                           {"sprint", combat::Slot::Movement},
                                                           {"feuerball", combat::Slot::Attack},
                                                           {"raketensprung", combat::Slot::Rescue},
                                                           {"feuerballx", combat::Slot::Attack}})
        abilities.list.push_back({.id = id, .slot = slot});
    const auto cast = take_cast(Mode::Wettkampf, 12, 0);
    const auto loadout = cast_loadout(abilities, cast[0]);
    ASSERT_TRUE(loadout);
    // The numbers are places in `abilities.list`, in the order basic, movement, attack, rescue.
    EXPECT_EQ(loadout->slots, (std::array<std::size_t, 4>{0, 1, 2, 3}));
    // One missing pick gives up the whole loadout; no half-filled one comes back.
    EXPECT_FALSE(cast_loadout(abilities, cast[1])) << "no verwandlung: the drawn loadout stays";
    EXPECT_EQ(find_ability(abilities, "feuerballx"), 4u);
    EXPECT_EQ(find_ability(abilities, "Feuerball"), std::nullopt);
}

} // namespace
} // namespace halvoria
