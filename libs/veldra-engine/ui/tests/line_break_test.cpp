/*
 * Checks the shaper's quick test for texts without line breaks against ICU's line break iterator.
 * Every text made of the listed characters must pass the quick test and have no break inside by
 * ICU's rules; texts with other characters must fail it. A wrong yes would lose a place to wrap,
 * so the two have to agree.
 */
#include "veldra-engine/ui/text_shaper.hpp"

#include <gtest/gtest.h>
#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace veldra::ui {
namespace {

constexpr std::string_view unbreakable = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.,:";

/// The byte offsets, past the first, at which Unicode's rules let a line start.
std::vector<std::int32_t> line_breaks(std::string_view text) {
    // One status serves all the calls: ICU's functions do nothing once it holds an error, so a
    // single check at the end suffices.
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UBreakIterator, void (*)(UBreakIterator*)> breaker{
        ubrk_open(UBRK_LINE, "", nullptr, 0, &status), ubrk_close};
    UText view = UTEXT_INITIALIZER;
    utext_openUTF8(&view, text.data(), static_cast<std::int64_t>(text.size()), &status);
    ubrk_setUText(breaker.get(), &view, &status);
    std::vector<std::int32_t> breaks;
    // The end of the text counts as a break, so a text without one inside yields just its own
    // length.
    for (std::int32_t at = ubrk_next(breaker.get()); U_SUCCESS(status) && at != UBRK_DONE;
         at = ubrk_next(breaker.get()))
        breaks.push_back(at);
    utext_close(&view);
    EXPECT_TRUE(U_SUCCESS(status)) << text;
    return breaks;
}

TEST(LineBreaks, NoneInsideTextsOfLettersDigitsAndSeparators) {
    std::vector<std::string> texts;
    for (const char first : unbreakable) {
        texts.emplace_back(1, first);
        for (const char second : unbreakable)
            texts.push_back({first, second});
    }
    std::mt19937 random(23);
    // Lengths 1 and 2 are covered in full above, so the random texts start at 3. The fixed seed
    // repeats them in each run.
    std::uniform_int_distribution<std::size_t> length(3, 12);
    std::uniform_int_distribution<std::size_t> letter(0, unbreakable.size() - 1);
    for (int i = 0; i < 4000; ++i) {
        std::string& text = texts.emplace_back(length(random), ' ');
        for (char& byte : text)
            byte = unbreakable[letter(random)];
    }
    texts.insert(texts.end(), {"01:05.2", "12:59.9", "1.000,5", "Wettkampf"});
    for (const std::string& text : texts) {
        ASSERT_TRUE(holds_no_line_break(text)) << text;
        ASSERT_EQ(line_breaks(text), std::vector<std::int32_t>{static_cast<std::int32_t>(text.size())}) << text;
    }

    // Anything else may break inside, and goes to the break iterator.
    for (const std::string_view text : {"16 of 53 m", "5/6", "Hoch-Ebene", "Los!", "Über", "(2)", "a\tb", ""})
        EXPECT_FALSE(holds_no_line_break(text) && !text.empty()) << text;
    // A line may start after each space, at 3, 6 and 9; 10 is the end.
    EXPECT_EQ(line_breaks("16 of 53 m"), (std::vector<std::int32_t>{3, 6, 9, 10}));
}

} // namespace
} // namespace veldra::ui
