#include "online/net_version.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <array>
#include <string>

namespace halvoria::online {
namespace {

TEST(NetVersion, TagsANameWithEightDigitsAndReplacesAnOlderTag) {
    const std::string own = fmt::format("{:08x}", net_version());
    EXPECT_EQ(version_tag(""), "@" + own);
    EXPECT_EQ(version_tag("Wettkampf"), "Wettkampf@" + own);
    EXPECT_EQ(version_tag("Wettkampf@0badf00d"), "Wettkampf@" + own);
    EXPECT_EQ(version_tag("a@b@c"), "a@" + own);
    EXPECT_EQ(net_version(), net_version());
}

TEST(NetVersion, HashesBuildEditionAndEveryLevelByteWithoutSeparators) {
    // FNV-1a with its own start, computed by hand for a build "b", the edition and one level "L".
    std::uint32_t expected = 0x43a7e262;
    for (const char c : std::string_view("bvavoL"))
        expected = (expected ^ static_cast<std::uint8_t>(c)) * 16777619u;
    const std::array<std::string_view, 1> one{"L"};
    EXPECT_EQ(net_version_of("b", one), expected);

    const std::array<std::string_view, 2> levels{"[course]\nname = 1", "x"};
    const std::array<std::string_view, 2> changed{"[course]\nname = 2", "x"};
    const std::array<std::string_view, 2> moved{"[course]\nname = 1x", ""};
    EXPECT_NE(net_version_of("abc", levels), net_version_of("abc", changed));
    EXPECT_NE(net_version_of("", levels), net_version_of("abc", levels));
    // The bytes follow each other directly, so only the concatenation counts.
    EXPECT_EQ(net_version_of("abc", levels), net_version_of("abc", moved));
}

} // namespace
} // namespace halvoria::online
