/*
 * Pins the edge cases of the text helpers, the hash containers' lookups and the text forms of
 * values and times. The tests are independent of each other and compare literal input with literal
 * output.
 */
#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "veldra-base/hash_map.hpp"
#include "veldra-base/text.hpp"
#include "veldra-base/time_text.hpp"
#include "veldra-base/value_text.hpp"

namespace veldra {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

TEST(Text, InvalidUtf8IsFoundAndReplaced) {
    // In order: an overlong form, an encoded surrogate, a value above U+10FFFF and a sequence cut
    // off by the end.
    for (const char* text : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\xE2\x82"})
        EXPECT_FALSE(is_utf8(text));
    // The two bytes of the unfinished sequence give one replacement together, not one each.
    EXPECT_EQ(lossy_utf8("ä\xE2\x82z\xFF🙂"), "ä\uFFFDz\uFFFD🙂");
}

TEST(Text, CutsFallBetweenCharacters) {
    std::string text = "aä🙂";
    EXPECT_EQ(char_count(text), 3U);
    EXPECT_EQ(first_chars(text, 2), "aä");
    // The characters take 1, 2 and 4 bytes, so byte 6 lies inside the last one and the cut moves
    // back to 3.
    EXPECT_EQ(first_bytes(text, 6), "aä");
    pop_char(text);
    EXPECT_EQ(text, "aä");
}

TEST(Text, CasingAndWhiteSpaceAreUnicodes) {
    EXPECT_EQ(to_upper("Größe"), "GRÖSSE");
    EXPECT_EQ(to_lower("ΟΔΟΣ I"), "οδος i");
    EXPECT_EQ(trim("\u00A0\t a à\u3000\n"), "a à");
    EXPECT_EQ(trim("//", "/"), "");
    EXPECT_THAT(split_white_space(" a\u2003b  c "), ElementsAre("a", "b", "c"));
}

TEST(Text, SplittingKeepsEmptyPiecesButNoLastEmptyLine) {
    EXPECT_THAT(split("|a||", '|'), ElementsAre("", "a", "", ""));
    EXPECT_THAT(split_lines("a\r\n\nb\n"), ElementsAre("a", "", "b"));
    EXPECT_EQ(replace_all("aXXbXX", "XX", "X"), "aXbX");
}

TEST(HashMap, TakesViewsVectorsAndPairsAsKeys) {
    const HashMap<std::string, int> by_name{{"a", 1}};
    // The view is `a` cut out of `ab` with no terminator after it, so hashing and comparison must
    // go by its length.
    EXPECT_EQ(*find_value(by_name, std::string_view("ab").substr(0, 1)), 1);
    EXPECT_TRUE((HashSet<IVec2>{{1, 2}}.contains(IVec2(1, 2))));
    EXPECT_FALSE((HashSet<std::pair<int, int>>{{1, 2}}.contains(std::pair(2, 1))));
}

TEST(ValueText, FloatsAreShortest) {
    // Each row holds the value, the plain form, which never uses an exponent, and the form with a
    // point, which may: 1e16 against 10000000000000000.
    const std::tuple<float, std::string, std::string> cases[] = {
        {5.0f, "5", "5.0"},          {-0.0f, "-0", "-0.0"},
        {0.8f, "0.8", "0.8"},        {1200.0f, "1200", "1200.0"},
        {1e-4f, "0.0001", "0.0001"}, {-1.5e-7f, "-0.00000015", "-1.5e-7"},
        {-infinity, "-inf", "-inf"}, {1e16f, "10000000000000000", "1e16"},
    };
    for (const auto& [value, plain, pointed] : cases) {
        EXPECT_EQ(float_text(value), plain);
        EXPECT_EQ(float_text_with_point(value), pointed);
    }
}

TEST(ValueText, DiagnosticForms) {
    EXPECT_EQ(duration_text(1500ms, 2), "1.50s");
    EXPECT_EQ(duration_text(12'340ns), "12.34µs");
    EXPECT_EQ(duration_text(0ns, 0), "0ns");
    EXPECT_EQ(debug_text(std::optional<std::string>("ä\"\x1b")), R"(Some("ä\"\u{1b}"))");
    EXPECT_EQ(debug_text(std::map<std::string, int>{{"Fire", 2}, {"Saw", 5}}), R"({"Fire": 2, "Saw": 5})");
    EXPECT_EQ(debug_text(std::tuple(true, Vec2(1.0f, 2.5f), std::optional<int>())), "(true, Vec2(1.0, 2.5), None)");
    EXPECT_EQ(DebugRecord("Surface").field("y", 1.0f).field("links", std::array{1, 2}).text(),
              "Surface { y: 1.0, links: [1, 2] }");
}

TEST(TimeText, RoundsBeforeItSplits) {
    // 59.96 rounds to 60.0 before minutes are taken off; splitting first would give 00:60.0.
    // Negative times show as zero, and minutes run past 99 instead of turning into hours.
    for (const auto& [seconds, text] : {std::pair{59.96f, "01:00.0"},
                                        {59.94f, "00:59.9"},
                                        {65.25f, "01:05.2"},
                                        {6000.0f, "100:00.0"},
                                        {-3.0f, "00:00.0"}}) {
        EXPECT_EQ(race_time_text(seconds), text);
    }
    EXPECT_EQ(race_time_text(65.0f, 1), "1:05.0");
}

} // namespace
} // namespace veldra
