/*
 * Pins down what the ability file may contain and what reading it yields. The first test loads the
 * embedded file and checks ids, slots and a selection of values by index, so inserting or moving
 * an ability there shifts the expectations. The others pass short TOML texts to
 * `read_ability_file`, which returns either the list or an error. Together they show the rule that
 * unknown keys are skipped, while a missing or mistyped required value rejects the whole text.
 */
#include "combat/ability_file.hpp"

#include "veldra-base/testing/log_capture.hpp"

#include <string>

#include <gtest/gtest.h>

namespace halvoria::combat {
namespace {

// Gives an ability that lacks just its effect, which `fields` has to supply. Each result opens its
// own [[ability]] table, so two of them can be joined into one text.
std::string one_ability(std::string_view fields) {
    return std::string("[[ability]]\nid = \"x\"\nspell = 1\nslot = \"basic\"\ncooldown = 4\n") + std::string(fields);
}

TEST(AbilityFile, EmbeddedFileHoldsTwentyAbilitiesInSlotOrder) {
    // Must exist before the load, so that messages logged while reading are caught.
    const LogCapture log;
    const std::vector<AbilityDef> abilities = load_ability_file();
    ASSERT_EQ(abilities.size(), 20u) << (log.messages().empty() ? "" : log.messages().front());

    const std::vector<std::string> ids{
        "tritt",       "blinzeln",   "heldenhafter_sprung", "luftsprung", "spurt",      "gewitter",
        "taifun",      "todesgriff", "sprung_des_glaubens", "frostnova",  "feuerball",  "frostblitz",
        "verwandlung", "fussfeger",  "raketensprung",       "rueckzug",   "greifhaken", "levitieren",
        "gleiten",     "rueckruf"};
    for (std::size_t index = 0; index < ids.size(); ++index) {
        EXPECT_EQ(abilities[index].id, ids[index]);
        // The two abilities without a visual are the ones whose casts spawn no SpellEffect in the
        // casting tests.
        EXPECT_EQ(abilities[index].visual, ids[index] != "tritt" && ids[index] != "greifhaken") << ids[index];
    }
    const AbilityList list{abilities};
    // The four slots split the indices 0 to 19 without gap or overlap: 1 + 4 + 9 + 6 = 20.
    EXPECT_EQ(abilities_in_slot(list, 0), (std::vector<std::size_t>{0}));
    EXPECT_EQ(abilities_in_slot(list, 1), (std::vector<std::size_t>{1, 2, 3, 4}));
    EXPECT_EQ(abilities_in_slot(list, 2), (std::vector<std::size_t>{5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(abilities_in_slot(list, 3), (std::vector<std::size_t>{14, 15, 16, 17, 18, 19}));

    // In order: range, push, lift, slow factor, slow seconds and the kit shown on a hit. The
    // fireball below has zeros for the last three because it does not slow.
    EXPECT_EQ(abilities[11].effect, Effect(effect::Bolt{30.0f, 5.0f, 3.0f, 0.5f, 4.0f, 42716}));
    EXPECT_EQ(abilities[10].effect, Effect(effect::Bolt{30.0f, 12.0f, 6.5f, 0.0f, 0.0f, 0}));
    EXPECT_EQ(abilities[2].effect, Effect(effect::Leap{3, 25.0f}));
    EXPECT_EQ(abilities[2].on_land, 52174u);
    EXPECT_EQ(abilities[7].also, (std::vector<std::uint32_t>{49575}));
    EXPECT_EQ(abilities[15].effect, Effect(effect::Launch{-11.0f, 7.5f}));
    EXPECT_EQ(abilities[18].kit, 59406u);
    EXPECT_EQ(abilities[19].effect, Effect(effect::Circle{48020}));
    EXPECT_EQ(log.count("ability file"), 0);
}

TEST(AbilityFile, ReadsDefaultsAndSkipsUnknownKeys) {
    // The unknown top-level key has to come before the first [[ability]], since TOML counts any
    // key after that header as part of the table.
    const auto read = read_ability_file("name = \"top\"\n" + one_ability(R"(
name = "also unknown"
effect = { kind = "bolt", range = 30.0, push = 1, lift = 2, speed = 9 }
attach = [{ model = 7, attachment = -3 }]
)"));
    ASSERT_TRUE(read) << read.error();
    ASSERT_EQ(read->size(), 1u);
    const AbilityDef& ability = read->front();
    // Written as the integer 4 in the text; a float field takes it. The reverse is refused, see
    // `ahead = 3.0` below.
    EXPECT_EQ(ability.cooldown, 4.0f);
    EXPECT_EQ(ability.effect, Effect(effect::Bolt{30.0f, 1.0f, 2.0f, 0.0f, 0.0f, 0}));
    EXPECT_EQ(ability.attach, (std::vector<Attach>{{7, -3, Vec3(0.0f), 1.0f, Vec3(0.0f)}}));
    EXPECT_TRUE(ability.visual);
    EXPECT_FALSE(ability.kit);

    const auto leap = read_ability_file(one_ability("effect = { kind = \"leap\", ahead = 3 }\n"));
    ASSERT_TRUE(leap) << leap.error();
    EXPECT_EQ(leap->front().effect, Effect(effect::Leap{3, 0.0f}));

    // An empty list is valid, but the key itself must be there: the misspelt `abilities` at the
    // end is an error.
    const auto empty = read_ability_file("ability = []\n");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(AbilityFile, RejectsTheWholeFileForOneFault) {
    // In order: a float for a whole number, an unknown kind, no kind, no effect at all, an offset
    // with two numbers instead of three, and a pull without its range.
    const char* faults[] = {
        "effect = { kind = \"leap\", ahead = 3.0 }\n",
        "effect = { kind = \"kick\", range = 1 }\n",
        "effect = { range = 1 }\n",
        "\n",
        "effect = { kind = \"pull\", range = 1 }\nattach = [{ model = 1, attachment = 0, offset = [1, 2] }]\n",
        "effect = { kind = \"pull\" }\n",
    };
    for (const char* fault : faults) {
        // A valid ability goes first, so a reader that merely skipped the faulty one would return
        // a list and fail here.
        const std::string text = one_ability("effect = { kind = \"pull\", range = 1 }\n") + one_ability(fault);
        EXPECT_FALSE(read_ability_file(text)) << fault;
    }
    // Slot names are case-sensitive and come from a fixed set.
    for (const char* slot : {"Basic", "extra"}) {
        const std::string text =
            "[[ability]]\nid = \"x\"\nspell = 1\ncooldown = 1\neffect = { kind = \"pull\", range = "
            "1 }\nslot = \"" +
            std::string(slot) + "\"\n";
        EXPECT_FALSE(read_ability_file(text)) << slot;
    }
    // A spell id must be an integer that fits 32 unsigned bits: -1 is below, 4294967296 is one
    // past the largest, and 1.0 is a float.
    for (const char* spell : {"-1", "4294967296", "1.0"}) {
        const std::string text = "[[ability]]\nid = \"x\"\nslot = \"basic\"\ncooldown = 1\neffect = { kind = \"pull\", "
                                 "range = 1 }\nspell = " +
                                 std::string(spell) + "\n";
        EXPECT_FALSE(read_ability_file(text)) << spell;
    }
    EXPECT_FALSE(read_ability_file("abilities = []\n"));
}

} // namespace
} // namespace halvoria::combat
