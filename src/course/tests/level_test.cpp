/*
 * Takes a handwritten level through its forms and back: text is parsed into a LevelFile, turned
 * into a Course and written out again, or packed into a share code. The tests pin which values are
 * changed or dropped on the way and which make the whole level be refused. Faulty text is tried
 * both plain and as a code, since both ways in must refuse it. The built-in levels are held
 * against the site table.
 */
#include "course/level_conversion.hpp"
#include "course/share_code.hpp"
#include "course/site.hpp"
#include "veldra-base/base64.hpp"
#include "veldra-base/compression.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/text.hpp"

#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace halvoria::course {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Some entries reach past their lists on purpose: the second route point names piece 1 though only
// piece 0 exists, and the first trap names node 9.
constexpr std::string_view handwritten = R"(name = "Steg"
map = "kalimdor"
author = "someone"
water_level = 5
axis = [1.0, 2.0]
sections = ["Ufer", "Mitte", "Oben"]
pieces = [{fdid = 11, position = [10.0, 20.0, 30.0], yaw = 270.0, scale = 2.0, section = 0}]
route = [
    {piece = 0, at = [10.0, 20.0, 31.0], takeoff = [11.0, 20.0, 31.0], section = 0},
    {piece = 1, at = [0.0, 0.0, 0.0], takeoff = [0.0, 0.0, 0.0], section = 1},
    {piece = 0, at = [3.0, -1.23456, 33.0], takeoff = [9.0, 9.0, 9.0], walk = true, section = 2},
]
traps = [
    {kind = "float", node = 9, at = [1.0, 2.0, 3.0], across = 90.0, period = 0.5, phase = 0.25},
    {kind = "slide", node = 0, at = [0.0, 0.0, 0.0], across = 0.0, period = 2.345, phase = 0.0, reach = -1.0},
    {kind = "spin", node = 0, at = [0.0, 0.0, 0.0], across = 0.0, period = 6.0, phase = 0.0, reach = -0.8},
]
)";

SharedShape no_shape(std::uint32_t) {
    return nullptr;
}

// Packs text without checking it, so that the tests can make codes that level_to_share_code would
// not produce from a LevelFile.
std::string code_of(std::string_view text) {
    return "HV1:" + to_base64(compress(DeflateFormat::Raw, bytes_of(text)), Base64::UrlSafe);
}

TEST(Level, BecomesACourseAndIsWrittenBack) {
    const LogCapture log;
    const Course course = course_from_level(level_from_text(handwritten).value(), no_shape).value();
    EXPECT_EQ(log.count("level piece 11 could not be read"), 1);
    EXPECT_EQ(course.site, SiteId::Sulfuronspitze);
    // The course's axes are the file's as (-y, z, -x), here with the water level as height: [1, 2]
    // and 5 give (-2, 5, -1). Likewise [10, 20, 30] becomes (-20, 30, -10) below.
    EXPECT_EQ(course.axis, Vec3(-2, 5, -1));
    EXPECT_EQ(course.pieces.at(0).translation, Vec3(-20, 30, -10));
    EXPECT_EQ(course.pieces[0].top, 31.0f);
    EXPECT_EQ(course.route.size(), 2u) << "one point stands on no piece";
    EXPECT_THAT(course.section_starts, ElementsAre(1, 1, 1));
    EXPECT_NEAR(course.traps.at(0).across.x, 1.0f, 1e-6f);

    const std::string text = level_to_text(level_file_of_course(course));
    EXPECT_TRUE(
        text.starts_with("# Halvoria level: models by FileDataID, positions in WoW world coordinates.\n\n"
                         "name = \"Steg\"\nmap = \"kalimdor\"\nsite = \"Sulfuronspitze\"\nwater_level = 5.0\n"));
    // Values that change on the way: yaw 270 comes back as -90, -1.23456 as -1.235, and a period
    // of 0.5 as 1.0. A reach left out becomes 1.2 and the slide's -1.0 becomes 3.0, while the spin
    // keeps its -0.8.
    for (const char* part : {
             "\n\n[[pieces]]\nfdid = 11\nposition = [10.0, 20.0, 30.0]\nyaw = -90.0\nscale = 2.0\nsection = 0\n",
             "at = [3.0, -1.235, 33.0]\ntakeoff = [9.0, 9.0, 9.0]\nwalk = true\n",
             "across = 90.0\nperiod = 1.0\nphase = 0.25\nspan = 1.2\nlength = 1.2\nreach = 1.2\n",
             "period = 2.35\nphase = 0.0\nspan = 1.2\nlength = 1.2\nreach = 3.0\n",
             "reach = -0.8\n",
         }) {
        EXPECT_THAT(text, HasSubstr(part));
    }

    // A piece that the editor puts on an axis has a coordinate of zero, which turns into minus zero in the file's axes.
    Course edited = course;
    edited.pieces[0].translation.x = 0.0f;
    const std::string written = level_to_text(level_file_of_course(edited));
    EXPECT_THAT(written, HasSubstr("position = [10.0, 0.0, 30.0]"));
    EXPECT_THAT(written, testing::Not(HasSubstr("-0.0")));
}

TEST(Level, RefusesWhatNoEditorWrites) {
    // Each pair spoils one value of a sound level. Names must match in case, and numbers must be
    // finite and in range even where they parse: 1e39 is more than a float holds, and 2e6 is
    // refused as a position. A negative node is refused, although node 9 beyond the route is
    // accepted.
    const std::pair<const char*, const char*> faults[] = {
        {"\"float\"", "\"Float\""},
        {"author = \"someone\"", "site = \"dirazud\""},
        {"yaw = 270.0, ", ""},
        {"node = 9", "node = -9"},
        {"water_level = 5", "water_level = nan"},
        {"[1.0, 2.0]", "[1.0, 1e39]"},
        {"[10.0, 20.0, 30.0]", "[10.0, 2e6, 30.0]"},
        {"yaw = 270.0", "yaw = inf"},
        {"scale = 2.0", "scale = 5000.0"},
        {"scale = 2.0", "scale = 0.0"},
        {"[9.0, 9.0, 9.0]", "[9.0, -inf, 9.0]"},
        {"phase = 0.25", "phase = nan"},
        {"reach = -0.8", "reach = -1e9"},
    };
    for (const auto& [sound, faulty] : faults) {
        const std::string text = replace_all(handwritten, sound, faulty);
        EXPECT_FALSE(parse_level_file(text)) << faulty;
        EXPECT_FALSE(level_from_share_code(code_of(text))) << faulty;
    }
    EXPECT_EQ(parse_level_file(replace_all(handwritten, "author = \"someone\"", "site = \"Kaltarra\""))->site,
              SiteId::Dirazud);
}

TEST(ShareCode, CarriesALevelAndNothingElse) {
    LevelFile level = level_from_text(handwritten).value();
    const std::string code = level_to_share_code(level);
    EXPECT_EQ(level_from_share_code(" HV1:\r\n" + code.substr(4) + "\n"), level);

    level.route.resize(1);
    // In turn: the bare prefix, a prefix in lower case, added padding, a code cut in half, a level
    // with a single route point, and text with a byte that is not UTF-8.
    for (const std::string& text :
         {std::string("HV1"), "hv1:" + code.substr(4), code + "=", code.substr(0, code.size() / 2),
          level_to_share_code(level), code_of(std::string(handwritten) + "# \xff\n")}) {
        EXPECT_FALSE(level_from_share_code(text)) << text;
    }
    // The text as a whole is not valid TOML. It passes only because reading stops within the four
    // MiB of spaces, which still belong to a comment, before the last line is reached.
    const std::string beyond_limit = std::string(handwritten) + "#" + std::string(4 << 20, ' ') + "\nnot TOML";
    EXPECT_TRUE(level_from_share_code(code_of(beyond_limit)));
}

TEST(Site, BuiltInLevelsMatchTheirSitesAndDiffer) {
    std::set<std::string_view> keys;
    for (const SiteId id : all_sites) {
        const Site& site = site_row(id);
        const LevelFile level = parse_level_file(builtin_level_text(id)).value();
        EXPECT_EQ(site.id, id);
        EXPECT_EQ(std::tie(level.site, level.name, level.map, level.water_level),
                  std::tie(id, site.title, site.map, site.water_level));
        EXPECT_EQ(level.sections.size(), site.section_names.size() + 1);
        // Gathered in a set, so two levels with the same key would leave it smaller than the list
        // of sites.
        keys.insert(builtin_level_key(id));
    }
    EXPECT_EQ(keys.size(), all_sites.size());
    EXPECT_EQ(level_key("a\r\nb"), "383804d3d0441ed6");
    EXPECT_EQ(site_row(SiteId::Dirazud).seed, 0x64616c6172616e00u);

    const Site& tower = site_row(SiteId::Himmelsleiter);
    EXPECT_EQ(route_section_theme(tower, 5).title, "Wasser");
    EXPECT_EQ(route_section_theme(tower, 6).title, "Feuer");
    EXPECT_EQ(route_section_theme(tower, 21).title, "Arkan");
}

} // namespace
} // namespace halvoria::course
