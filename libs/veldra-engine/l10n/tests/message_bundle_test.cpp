#include "veldra-engine/l10n/message_bundle.hpp"

#include <gmock/gmock.h>

namespace veldra {
namespace {

TEST(MessageBundle, FormatsVariablesLiteralsLinesAndSelections) {
    MessageBundle bundle("en");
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

TEST(MessageBundle, ABadEntryCostsOnlyItself) {
    MessageBundle bundle("de");
    const auto faults = bundle.add_resource("a = 1\r\nopen = { $n\nb = 2\nempty =\nstray = }\n"
                                            "lost = { $n ->\n  [one] x\n}\na = again\nc = 3\nend = { \"\\u0");
    EXPECT_EQ(faults.syntax_errors.size(), 5u);
    EXPECT_THAT(faults.repeated_keys, testing::ElementsAre("a"));
    EXPECT_THAT(bundle.keys(), testing::ElementsAre("a", "b", "c"));
    EXPECT_EQ(bundle.format("a"), "1");
}

} // namespace
} // namespace veldra
