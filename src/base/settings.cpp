/*
 * Loads and saves the player's settings as one TOML file, and gives the label keys for two of the
 * choices. `Settings::record` ties the members to their names in the file, and both directions
 * rely on it. Loading falls back to the defaults and saving only logs its failures, so neither
 * reports an error to the caller.
 */
#include "base/settings.hpp"

#include "base/folders.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/records/toml.hpp"

namespace halvoria {
namespace {

constexpr Logger logger{"halvoria::settings"};

Path settings_path() {
    return saves_folder() / "settings.toml";
}

} // namespace

// A member left out here is neither written nor read back, and a renamed string loses the value in
// existing files. Each field is marked as defaulted, so that a file written before a setting was
// added still loads.
Record<Settings> Settings::record() {
    return {"Settings",
            {
                field<&Settings::master>("master").defaulted(),
                field<&Settings::music>("music").defaulted(),
                field<&Settings::ambience>("ambience").defaulted(),
                field<&Settings::effects>("effects").defaulted(),
                field<&Settings::full_screen>("full_screen").defaulted(),
                field<&Settings::rivals>("rivals").defaulted(),
                field<&Settings::bot_strengths>("bot_strengths").defaulted(),
                field<&Settings::vsync>("vsync").defaulted(),
                field<&Settings::shadows>("shadows").defaulted(),
                field<&Settings::view>("view").defaulted(),
                field<&Settings::quality>("quality").defaulted(),
                field<&Settings::quality_known>("quality_known").defaulted(),
                field<&Settings::quality_auto>("quality_auto").defaulted(),
                field<&Settings::little_memory>("little_memory").defaulted(),
                field<&Settings::sensitivity>("sensitivity").defaulted(),
                field<&Settings::invert_y>("invert_y").defaulted(),
                field<&Settings::keys>("keys").defaulted(),
                field<&Settings::twitch>("twitch").defaulted(),
                field<&Settings::ghost>("ghost").defaulted(),
                field<&Settings::world_ghost>("world_ghost").defaulted(),
                field<&Settings::listed>("listed").defaulted(),
                field<&Settings::rival_count>("rival_count").defaulted(),
                field<&Settings::attacks>("attacks").defaulted(),
                field<&Settings::weather>("weather").defaulted(),
                field<&Settings::endless_start>("endless_start").defaulted(),
                field<&Settings::editor_intro_seen>("editor_intro_seen").defaulted(),
                field<&Settings::news_read>("news_read").defaulted(),
                field<&Settings::editor_favorites>("editor_favorites").defaulted(),
                field<&Settings::editor_recent>("editor_recent").defaulted(),
                field<&Settings::online_guest>("online_guest").defaulted(),
                field<&Settings::muted>("muted").defaulted(),
                field<&Settings::language>("language").defaulted(),
            }};
}

Settings load_settings() {
    const Path path = settings_path();
    if (!path_exists(path)) return {};
    const auto text = read_text_file(path);
    // Both kinds of failure become a text here, so an unreadable file and a malformed one take the
    // same way out.
    auto settings = text ? from_toml<Settings>(*text) : std::unexpected(text.error().message());
    if (settings) return std::move(*settings);
    // Done before the defaults are returned, since the next `save_settings` replaces the file at
    // this path.
    set_aside_unreadable(path, settings.error());
    return {};
}

void save_settings(const Settings& settings) {
    const auto text = to_toml(settings, TomlLists::OnePerLine);
    // Returns before the file is touched, so the settings saved last stay in place.
    if (!text) return logger.warn("saving the settings: {}", text.error());
    if (const auto saved = replace_file(settings_path(), *text); !saved) {
        logger.warn("saving the settings: {}", saved.error().message());
    }
}

// Anything that is neither low nor medium is labelled high, so a 7 from the file reads as high, in
// line with the rule for `Settings::quality`.
const char* quality_label_key(std::uint8_t quality) {
    return quality == quality_low      ? "set-quality-low"
           : quality == quality_medium ? "set-quality-medium"
                                       : "set-quality-high";
}

// Here the fallback is the middle and not the top: 1 gives normal, and so does an out-of-range 3
// or 7. Only an exact 2 is hard.
const char* strength_label_key(std::uint8_t strength) {
    return strength == 0 ? "set-rivals-easy" : strength == 2 ? "set-rivals-hard" : "set-rivals-normal";
}

} // namespace halvoria
