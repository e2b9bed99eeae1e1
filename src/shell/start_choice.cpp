/*
 * Puts the starting race together from three sources of rising weight: the saved profile, the
 * environment switches for mode and site, and last an own course named by a switch, whose site
 * replaces the one chosen before. The lookups by word return no value for unknown text, so a
 * misspelt switch leaves the earlier choice standing. Saved ability ids are turned into indices
 * into the ability list on the way, and an id that no longer fits is passed over.
 */
#include "shell/start_choice.hpp"

#include "base/profile.hpp"
#include "course/site.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>

namespace halvoria {
namespace {

/// A switch that names something by its text: a value that is not UTF-8 names nothing, so it counts as unset.
std::optional<std::string> text_switch(std::string_view name) {
    std::optional<std::string> value = env_text(name);
    if (value && !is_utf8(*value)) return std::nullopt;
    return value;
}

} // namespace

bool asks_for_build_id(std::span<const std::string_view> arguments) {
    return std::ranges::find(arguments, std::string_view("--build-id")) != arguments.end();
}

std::optional<Mode> mode_of_word(std::string_view word) {
    for (const Mode mode : all_modes) {
        if (equals_ignore_ascii_case(word, enum_name(mode))) return mode;
    }
    return std::nullopt;
}

std::optional<course::SiteId> race_site_named(std::string_view text) {
    // Only the first `race_site_count` entries of `all_sites` are tried, so the sites open to
    // players have to stand at the front of that list.
    for (const course::SiteId site : std::span(course::all_sites).first(course::race_site_count)) {
        if (course::site_matches(site, text)) return site;
    }
    return std::nullopt;
}

std::array<std::size_t, slot_count> loadout_of(const combat::AbilityList& abilities,
                                               std::span<const std::string> saved) {
    std::array<std::size_t, slot_count> loadout{};
    for (std::uint8_t slot = 0; slot < slot_count; ++slot) {
        const std::vector<std::size_t> offered = abilities_in_slot(abilities, slot);
        // Leaves the slot at the 0 from the initialisation; `front()` on an empty list would be
        // undefined.
        if (offered.empty()) continue;
        loadout[slot] = offered.front();
        for (const std::string& id : saved) {
            const auto named = std::ranges::find(abilities.list, id, &combat::AbilityDef::id);
            const auto index = static_cast<std::size_t>(named - abilities.list.begin());
            // With abilities a, b and c at 0, 1 and 2, where slot 0 offers a and b and slot 1
            // offers c, the saved order c, b, a gives slot 0 index 1 and slot 1 index 2. For an
            // unknown id, `index` is the size of the list, and the first test discards it.
            if (named != abilities.list.end() && std::ranges::find(offered, index) != offered.end()) {
                loadout[slot] = index;
                break;
            }
        }
    }
    return loadout;
}

RaceChoice start_choice(const profile::Profile& profile, const combat::AbilityList& abilities,
                        std::span<const course::OwnTrack> own_tracks) {
    // The hero is clamped, as a saved number may lie past the last hero: with six heroes, a saved
    // 9 becomes 5.
    RaceChoice choice{.hero = std::min<std::size_t>(profile.hero, hero_count - 1),
                      .loadout = loadout_of(abilities, profile.loadout),
                      .mode = profile.mode,
                      .site = profile.site};

    const auto mode_word = text_switch("HALVORIA_MODE");
    // A check run is a solo run unless it names its mode.
    if (env_is_set("HALVORIA_VERIFY") && !mode_word) choice.mode = Mode::Solo;
    // A mode word that is set but unknown also keeps the solo default of a check run from
    // applying, so the profile's mode stays.
    if (const auto mode = mode_of_word(mode_word.value_or(""))) choice.mode = *mode;

    if (const auto site = race_site_named(text_switch("HALVORIA_SITE").value_or(""))) choice.site = *site;

    if (const auto name = text_switch("HALVORIA_TITLE_CUSTOM")) {
        // The name must match exactly, case included, and the first of several equal names wins.
        // This comes after `HALVORIA_SITE` because an own course cannot be separated from its
        // site.
        const auto named = std::ranges::find(own_tracks, *name, &course::OwnTrack::name);
        if (named != own_tracks.end()) {
            choice.own_course = *named;
            choice.site = named->site;
        }
    }
    return choice;
}

} // namespace halvoria
