/*
 * Tests the parser and the formatter together through `MessageBundle`: Fluent text goes in, and
 * formatted strings, keys and faults come out. The first two tests format each message with a
 * single argument from a table. The last two feed in broken entries next to good ones and check
 * that the good ones survive and that each broken one is reported once.
 */
#include "veldra-engine/l10n/message_bundle.hpp"

#include <gmock/gmock.h>

namespace veldra {
namespace {

TEST(MessageBundle, FormatsVariablesLiteralsLinesAndSelections) {
    MessageBundle bundle("en");
    // The white space in this text is part of the test. `plain` ends in blanks that must vanish,
    // and the lines of `lines` are indented by 4, 6 and 4, so that only the middle one keeps 2
    // spaces.
    const auto faults = bundle.add_resource(R"(# A heading
plain =   Hello { $name }!  
braces = Press {"{A}"}{ " " }{"\u00e4\""} { 1.50 }
lines =
    one
      two

    three { $n }
laps = { $n ->
    [0] no laps
    [one] one lap
   *[other] { $n } laps
} left
place = { $n }{ NUMBER($n, type: "ordinal") ->
    [one] st
    [two] nd
   *[other] th
}
answer = { $name ->
    [yes] on
   *[no] off
}
)");
    ASSERT_THAT(faults.syntax_errors, testing::IsEmpty());
    // Some rows differ in one detail. The number 1 selects `[one]`, but the text "1" does not and
    // falls to the default. 22 is "22nd", while 11 takes the default "th", as English ordinals
    // make it an exception. An argument of the wrong name shows the placeholder in `plain` and
    // picks the default in `answer`.
    const std::tuple<const char*, TextArgument, const char*> cases[] = {
        {"plain", {"name", "Ada"}, "Hello Ada!"},
        {"plain", {"other", 1}, "Hello {$name}!"},
        {"braces", {"n", 0}, "Press {A} ä\" 1.50"},
        {"lines", {"n", 0.1f}, "one\n  two\n\nthree 0.1"},
        {"laps", {"n", 0}, "no laps left"},
        {"laps", {"n", 1}, "one lap left"},
        {"laps", {"n", 12345}, "12345 laps left"},
        {"laps", {"n", "1"}, "1 laps left"},
        {"place", {"n", 22}, "22nd"},
        {"place", {"n", 11}, "11th"},
        {"answer", {"name", "yes"}, "on"},
        {"answer", {"n", 1}, "off"},
    };
    for (const auto& [key, argument, expected] : cases)
        EXPECT_EQ(bundle.format(key, {&argument, 1}), expected);
}

// Forms that a translator may write, since the reference syntax allows them.
TEST(MessageBundle, ReadsTheLooserFormsOfTheReferenceSyntax) {
    MessageBundle bundle("en");
    const auto faults = bundle.add_resource(R"(wide = {"\U01F602"}{"\U0000e4"} {"\U110000"}{"\U00D800"}
broken-key = { $n ->
    [one
    ] one
   *[
      other ] many
}
spaced-call = { NUMBER ( $n , type : "ordinal" ) ->
    [one] st
   *[other] th
}
call-over-lines = { NUMBER(
      $n,
    ) }
literals = { 01 } { 007.50 } { -0.5 } { 0 }
)");
    ASSERT_THAT(faults.syntax_errors, testing::IsEmpty());
    // 21 has the ordinal category "one" but the plural category "other", so "st" shows that the
    // type was read despite the blanks around it.
    const std::tuple<const char*, TextArgument, const char*> cases[] = {
        {"wide", {"n", 0}, "\U0001F602\u00e4 \uFFFD\uFFFD"},
        {"broken-key", {"n", 1}, "one"},
        {"broken-key", {"n", 2}, "many"},
        {"spaced-call", {"n", 21}, "st"},
        {"spaced-call", {"n", 12}, "th"},
        {"call-over-lines", {"n", 4}, "4"},
        {"literals", {"n", 0}, "1 7.50 -0.5 0"},
    };
    for (const auto& [key, argument, expected] : cases)
        EXPECT_EQ(bundle.format(key, {&argument, 1}), expected) << key;
}

// What the reference syntax rejects must not become a message, or a translator's typo would show on screen.
TEST(MessageBundle, LeavesOutWhatTheReferenceSyntaxRejects) {
    // The faults include a point without digits on both sides, escapes with too few digits, a
    // selection without a line break after the arrow, and a closing brace on the line of the last
    // variant.
    for (const char* entry :
         {"bad = {1.}", "bad = {.5}", "bad = {-.5}", "bad = {1.2.3}", "bad = {--1}", R"(bad = {"\u+041"})",
          R"(bad = {"\u004"})", R"(bad = {"\U01F60"})", R"(bad = {"\UD83D"})", "bad = { $n -> *[other] x\n}",
          "bad = { $n -> [one] x\n   *[other] y\n}", "bad = { $n ->\n    [one] x\n   *[other] y }",
          "bad = { NUMBER($n, type: ) }"}) {
        MessageBundle bundle("en");
        const auto faults = bundle.add_resource(std::string(entry) + "\nnext = after\n");
        // Some of these entries span several lines. Their remaining lines begin with a blank or a
        // brace, so recovery passes over them and adds no second error.
        EXPECT_EQ(faults.syntax_errors.size(), 1u) << entry;
        EXPECT_THAT(bundle.keys(), testing::ElementsAre("next")) << entry;
    }
}

TEST(MessageBundle, ABadEntryCostsOnlyItself) {
    MessageBundle bundle("de");
    const auto faults = bundle.add_resource("a = 1\r\nopen = { $n\nb = 2\nempty =\nstray = }\n"
                                            "lost = { $n ->\n  [one] x\n}\na = again\nc = 3\nend = { \"\\u0");
    // The five are `open`, `empty`, `stray`, `lost`, which has no default variant, and `end`,
    // whose escape is cut off by the end of the text. The second `a` is well-formed and counts as
    // a repeated key instead.
    EXPECT_EQ(faults.syntax_errors.size(), 5u);
    EXPECT_THAT(faults.repeated_keys, testing::ElementsAre("a"));
    EXPECT_THAT(bundle.keys(), testing::ElementsAre("a", "b", "c"));
    // The first definition stays, and the carriage return after it is not part of the value.
    EXPECT_EQ(bundle.format("a"), "1");
}

} // namespace
} // namespace veldra
