/*
 * Holds the fixed table of sites and answers questions about them: which site a map or a typed
 * name means, which theme a section has and whether it is a traverse. Lookups by id index the
 * table directly, so its rows must keep the order of `SiteId`. Each site's built-in level comes
 * from the embedded files, and its key is a hash of that text. The table and the keys are built on
 * first use and not changed afterwards, so references and views into them stay valid.
 */
#include "course/site.hpp"

#include "veldra-base/coordinates.hpp"
#include "veldra-base/embedded.hpp"
#include "veldra-base/fatal.hpp"
#include "veldra-base/fnv.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include <fmt/format.h>

namespace halvoria::course {
namespace {

using enum StepKind;
using namespace std::string_view_literals;

/// Eight letters as one big-endian number.
constexpr std::uint64_t seed_of(std::string_view letters) {
    // Each letter moves the earlier ones up by one byte, so "ab" gives 0x6162. Eight letters fill
    // the number exactly; a ninth would push out the first. The cast keeps a negative `char` from
    // setting the higher bits.
    std::uint64_t seed = 0;
    for (const char letter : letters)
        seed = seed << 8 | static_cast<std::uint8_t>(letter);
    return seed;
}

// Indexes into a site's section names, counted from 0, as `is_traverse_section` compares them.
constexpr std::size_t second_and_fourth[] = {1, 3};
constexpr std::size_t second_and_third[] = {1, 2};
constexpr std::size_t fourth[] = {3};

constexpr std::uint32_t fennhalde_sky[] = {130452};
constexpr StepKind fennhalde_steps[] = {Gallop, Launch, Ride};
constexpr std::string_view fennhalde_sections[] = {"Frostgrat", "Eisbruch", "Sturmstiege", "Donnerkante",
                                                   "Himmelspfad"};

constexpr StepKind kristallsee_steps[] = {Ride, Ride, Launch, Gallop};
constexpr std::string_view kristallsee_sections[] = {"Marktplatz", "Lagerhaus", "Stege", "Kornspeicher", "Himmelspfad"};

constexpr StepKind sulfuronspitze_steps[] = {Ride, Launch, Gallop, Launch};
constexpr std::string_view sulfuronspitze_sections[] = {"Glutufer", "Aschepfad", "Schlackenstiege", "Flammenkranz",
                                                        "Feuerkrone"};

constexpr StepKind dirazud_steps[] = {Launch, Gallop, Launch, Ride};
constexpr std::string_view dirazud_sections[] = {"Leystrom", "Runenstege", "Manaschleier", "Sternenbrücke",
                                                 "Violette Krone"};

constexpr StepKind kueste_steps[] = {Gallop, Ride, Gallop, Launch};
constexpr std::string_view kueste_sections[] = {"Teufelsbrandung", "Legionsstege", "Schattenriff", "Dämonentreppe",
                                                "Grabmalskrone"};

constexpr StepKind himmelsleiter_steps[] = {Ride, Launch, Gallop, Launch, Ride, Gallop,
                                            Ride, Launch, Gallop, Launch, Ride, Gallop};
constexpr std::string_view himmelsleiter_sections[] = {
    "Seeufer",       "Bootssteg",     "Schilfgürtel", "Gischtstufen", "Wolkenbruch", "Glutstufen", "Aschewind",
    "Funkenflug",    "Schlackensteg", "Flammenkrone", "Raureif",      "Frostkante",  "Eisnadeln",  "Schneesturm",
    "Gletscherhorn", "Sternenstaub",  "Manafluss",    "Leylinie",     "Runenkreis",  "Himmelstor"};
// Spread evenly over the twenty section names, five to a theme, in this order. Adding or removing
// a name moves the borders between the themes.
constexpr const Theme* himmelsleiter_themes[] = {&water_theme, &fire_theme, &frost_theme, &arcane_theme};

/// In the order of `SiteId`.
const std::array<Site, all_sites.size()>& site_table() {
    // The `sv` on "dalaran\0" keeps the NUL as the eighth letter. As a plain literal the view
    // would end before it, and the seed would be a different number.
    static const std::array<Site, all_sites.size()> table{{
        {
            .id = SiteId::Fennhalde,
            .title = "Fennhalde",
            .map = "northrend",
            .extra_fdids = fennhalde_sky,
            .marked_sections = second_and_fourth,
            .special_steps = fennhalde_steps,
            .section_names = fennhalde_sections,
            .start_point = {7437.0f, -604.0f},
            .seed = seed_of("fennhald"),
            .theme = &frost_theme,
            .weather = {2, 0.45f},
            .water_level = 1810.0f,
            .climb_scale = 1.43f,
            .hour = 19.0f,
            .view_radius = 1200.0f,
            .rock = SiteRock{.point = {7437.0f, -604.0f}, .direction = {1.0f, 0.0f}},
        },
        {
            .id = SiteId::Kristallsee,
            .title = "Kristallsee",
            .map = "azeroth",
            .marked_sections = second_and_third,
            .special_steps = kristallsee_steps,
            .section_names = kristallsee_sections,
            .start_point = {-9445.0f, -150.0f},
            .seed = seed_of("quendrix"),
            .theme = &water_theme,
            .water_level = 57.6f,
            .hour = 17.5f,
            .view_radius = 160.0f,
        },
        {
            .id = SiteId::Sulfuronspitze,
            .title = "Sulfuronspitze",
            .map = "kalimdor",
            .marked_sections = second_and_fourth,
            .special_steps = sulfuronspitze_steps,
            .section_names = sulfuronspitze_sections,
            .start_point = {3985.0f, -3100.0f},
            .seed = seed_of("sulfuron"),
            .theme = &fire_theme,
            .water_level = 973.8f,
            .hour = 20.0f,
            .view_radius = 450.0f,
        },
        {
            .id = SiteId::Dirazud,
            .title = "Dirazud",
            .map = "troll raid",
            .marked_sections = second_and_fourth,
            .special_steps = dirazud_steps,
            .section_names = dirazud_sections,
            .start_point = {-835.0f, 4580.0f},
            .seed = seed_of("dalaran\0"sv),
            .theme = &arcane_theme,
            .water_level = 800.0f,
            .hour = 17.5f,
            .view_radius = 900.0f,
            .world_collision = true,
        },
        {
            .id = SiteId::Kueste,
            .title = "Verheerte Küste",
            .map = "troll raid",
            .marked_sections = fourth,
            .special_steps = kueste_steps,
            .section_names = kueste_sections,
            .start_point = {-117.0f, 2683.0f},
            .seed = seed_of("grabmal1"),
            .theme = &shadow_theme,
            .weather = {1, 0.35f},
            .water_level = 0.0f,
            .hour = 19.0f,
            .view_radius = 900.0f,
        },
        {
            .id = SiteId::Himmelsleiter,
            .title = "Himmelsleiter",
            .map = "azeroth",
            .special_steps = himmelsleiter_steps,
            .section_names = himmelsleiter_sections,
            .section_themes = himmelsleiter_themes,
            .start_point = {-9445.0f, -150.0f},
            .seed = seed_of("endlostu"),
            .theme = &water_theme,
            .water_level = 57.6f,
            .hour = 16.5f,
            .view_radius = 700.0f,
        },
    }};
    return table;
}

} // namespace

Vec3 Site::start_position() const {
    // The height is the water level alone, not that of any ground. It goes in as z, and the
    // engine's position has it in y.
    return wow_to_engine(Vec3(start_point, water_level));
}

bool Site::is_traverse_section(std::size_t index) const {
    // The last section is never a traverse. Adding to the index, instead of subtracting from the
    // size, keeps an empty list from wrapping around to a huge number.
    if (index + 1 >= section_names.size()) return false;
    // Without marks every third section is one: with twenty names these are the indexes 2, 5, 8,
    // 11, 14 and 17.
    return marked_sections.empty() ? index % 3 == 2 : std::ranges::count(marked_sections, index) > 0;
}

const Site& site_row(SiteId id) {
    // There is no range check, so `id` must be one of the listed sites.
    return site_table()[std::to_underlying(id)];
}

SiteId site_on_map(std::string_view map) {
    const auto found = std::ranges::find(site_table(), map, &Site::map);
    // Several sites can share a map, and the earliest row wins: "azeroth" gives Kristallsee, not
    // Himmelsleiter. An unknown map gives the first site instead of an error.
    return found == site_table().end() ? all_sites.front() : found->id;
}

bool site_matches(SiteId id, std::string_view text) {
    // Only ASCII letters match in either case; the "ü" in "Verheerte Küste" has to be typed as it
    // is.
    return equals_ignore_ascii_case(text, site_name(id)) || equals_ignore_ascii_case(text, site_row(id).title);
}

const Theme& section_theme(const Site& site, std::size_t index) {
    if (site.section_themes.empty()) return *site.theme;
    // At least 1, so that neither the subtraction nor the division below fails for a site without
    // section names.
    const std::size_t count = std::max<std::size_t>(site.section_names.size(), 1);
    // Multiplies before dividing, as the division drops the remainder. With four themes and twenty
    // sections, index 7 gives 28 / 20 = 1, the second theme. An index past the end counts as the
    // last section.
    return *site.section_themes[site.section_themes.size() * std::min(index, count - 1) / count];
}

const Theme& route_section_theme(const Site& site, std::size_t section) {
    // Route sections count from 1, with 0 for the start, so 0 and 1 both give the first section's
    // theme. Taking the maximum first keeps 0 from wrapping around.
    return section_theme(site, std::max<std::size_t>(section, 1) - 1);
}

std::string_view builtin_level_text(SiteId id) {
    // The site's name in lower case is the file's name, so renaming a site means renaming its
    // level file too.
    const EmbeddedFile* file = embedded::game_files().find(fmt::format("levels/{}.toml", ascii_lower(site_name(id))));
    ensure(file != nullptr, "every site has a built-in level");
    return file->text();
}

std::string_view builtin_level_key(SiteId id) {
    // Hashes all built-in levels once, on the first call. The keys lie in the order of `all_sites`
    // and are read by the id's value, so both orders must agree.
    static const auto keys = [] {
        std::array<std::string, all_sites.size()> made;
        std::ranges::transform(all_sites, made.begin(),
                               [](SiteId site) { return level_key(builtin_level_text(site)); });
        return made;
    }();
    return keys[std::to_underlying(id)];
}

std::string level_key(std::string_view level_text) {
    // Carriage returns are dropped first, so a level saved with Windows line endings keeps its
    // key; any other change to the text, even a space, goes into the hash. Zero padding makes each
    // key 16 digits long.
    return fmt::format("{:016x}",
                       Fnv1a64().add_terminated("level").add_terminated(replace_all(level_text, "\r", "")).value());
}

} // namespace halvoria::course
