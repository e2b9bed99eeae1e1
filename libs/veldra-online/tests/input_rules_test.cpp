/*
 * Pins down which typed group codes, guest keys and guest names pass, and in what form. The two
 * cleaning functions give back the tidied text or an empty result, so one comparison checks both
 * outcomes; the key check only answers yes or no.
 */
#include "veldra-online/input_rules.hpp"

#include <gtest/gtest.h>

namespace veldra::online {
namespace {

TEST(GroupCode, TakesTypedCodesInNormalForm) {
    EXPECT_EQ(normalize_group_code(" \tab-cd ef\n"), "ABCDEF");
    EXPECT_EQ(normalize_group_code("x2y3z9"), "X2Y3Z9");
    // U+00A0 and U+3000 are white space outside ASCII and take several bytes in UTF-8, so dropping
    // them needs more than a test of single bytes.
    EXPECT_EQ(normalize_group_code("AB\u00A0CD\u3000EF"), "ABCDEF");
}

TEST(GroupCode, RefusesWhatIsNoCode) {
    // Five and seven characters bracket the required six. I, L, O, 0 and 1 spoil a code that is
    // otherwise long enough, in lower case too.
    for (const std::string_view typed : {"", "------", "   \t ", "ABCDE", "ABCDEFG", "ABCDEI", "ABCDEL", "ABCDEO",
                                         "ABCDE0", "ABCDE1", "ABCDE\xc3\xa4", "ABCDE\xc3\x84", "abcdeo", "ABC\377DE"}) {
        EXPECT_FALSE(normalize_group_code(typed)) << typed;
    }
}

TEST(GuestKey, IsThirtyTwoHexDigits) {
    EXPECT_TRUE(is_guest_key("0123456789abcdefABCDEF0123456789"));
    // In turn 31 digits, 33 digits, then 32 characters with one that is no hex digit.
    EXPECT_FALSE(is_guest_key("0123456789abcdefABCDEF012345678"));
    EXPECT_FALSE(is_guest_key("0123456789abcdefABCDEF01234567890"));
    EXPECT_FALSE(is_guest_key("0123456789abcdefABCDEF012345678g"));
    EXPECT_FALSE(is_guest_key("0123456789abcdefABCDEF01234567 8"));
}

TEST(GuestName, TidiesWhiteSpaceAndCountsCharacters) {
    EXPECT_EQ(check_guest_name("   Anna  \t Berg  "), "Anna Berg");
    EXPECT_EQ(check_guest_name("Ab"), "Ab");
    EXPECT_EQ(check_guest_name("Wolf" + std::string(20, ' ')), "Wolf");
    // Sixteen characters in 32 bytes still pass, while the 17 ASCII letters in the next test
    // don't: the limit counts characters, not bytes.
    EXPECT_EQ(check_guest_name("\xc3\x84\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4"
                               "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4"),
              "\xc3\x84\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4"
              "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4");
    // The literal is split because a hex escape runs on as far as it can: the "e" would be read as
    // part of \x9f.
    EXPECT_EQ(check_guest_name("Stra\xc3\x9f"
                               "e_\xc3\xa9.2-x"),
              "Stra\xc3\x9f"
              "e_\xc3\xa9.2-x");
    EXPECT_EQ(check_guest_name("\xc2\xbd\xc2\xb2"), "\xc2\xbd\xc2\xb2");
}

TEST(GuestName, RefusesWhatIsNoName) {
    // "Ł" is U+0141, just past Latin-1, whereas the accepted "ß", "é" and "½" lie within it.
    // Punctuation alone makes no name either.
    for (const std::string_view typed :
         {"", "A", "   B   ", "abcdefghijklmnopq", "\xc5\x81ukas", "Hallo!", "-._ _.-", "An\xff", "Tab\x01x"}) {
        EXPECT_FALSE(check_guest_name(typed)) << typed;
    }
}

} // namespace
} // namespace veldra::online
