#pragma once

#include "base/prelude.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace veldra {
template <class Owner>
struct Record;
}

namespace halvoria {

/// The values of `Settings::quality`. The file may hold a higher one, which counts as high.
inline constexpr std::uint8_t quality_low = 0;
inline constexpr std::uint8_t quality_medium = 1;
inline constexpr std::uint8_t quality_high = 2;

/// Binding name to key name, for the keys that the player has changed (key_bindings.hpp).
using KeyOverrides = std::map<std::string, std::string>;

/// Resource: the player's choices. Whoever changes it calls `save_settings` at once; nothing is saved at exit.
/// It is watched, so a system that only sometimes writes takes `Mut<Settings>`.
struct Settings {
    /// Volume factors, 0 to 1.
    float master = 0.8f;
    float music = 0.3f;
    float ambience = 0.6f;
    float effects = 0.9f;
    bool full_screen = true;
    /// Strength of the bots: 0 easy, 1 normal, 2 hard.
    std::uint8_t rivals = 1;
    /// Strength by bot index; bots beyond its end have `rivals`.
    std::vector<std::uint8_t> bot_strengths{};
    bool vsync = true;
    bool shadows = true;
    /// View distance: 0 near, 1 normal, 2 far.
    std::uint8_t view = 1;
    std::uint8_t quality = quality_high;
    /// The first choice of quality, from the kind of graphics card, has been made.
    bool quality_known = false;
    /// A slow race may lower the quality. Off once the player has picked one.
    bool quality_auto = true;
    /// The graphics device ran out of memory even at low quality.
    bool little_memory = false;
    /// Mouse look, 0.25 to 3.
    float sensitivity = 1.0f;
    bool invert_y = false;
    KeyOverrides keys{};
    /// The streamer's channel; empty for no streamer mode.
    std::string twitch{};
    /// The player's best run, and the world record, climb along.
    bool ghost = true;
    bool world_ghost = true;
    /// The player appears in the public rankings.
    bool listed = true;
    std::uint8_t rival_count = 5;
    bool attacks = true;
    bool weather = true;
    /// The section at which an endless climb starts.
    std::uint64_t endless_start = 0;
    bool editor_intro_seen = false;
    /// The stamp of the patch notes read last. Below 2^63, or the file cannot hold it.
    std::uint64_t news_read = 0;
    /// FileDataIDs of library models; the recent ones newest first.
    std::vector<std::uint32_t> editor_favorites{};
    std::vector<std::uint32_t> editor_recent{};
    /// The name for online play without an account.
    std::string online_guest{};
    /// Player ids, ascending.
    std::vector<std::uint64_t> muted{};
    /// "de" or "en"; empty leaves it to the operating system.
    std::string language{};

    /// Low quality overrules these two choices without forgetting them.
    bool effective_shadows() const { return shadows && quality != quality_low; }
    std::uint8_t effective_view() const { return quality == quality_low ? 0 : view > 2 ? 2 : view; }

    bool operator==(const Settings&) const = default;

    static Record<Settings> record();
};

/// Reads settings.toml in the saves folder. Without one, or with one that cannot be read, the defaults.
Settings load_settings();

/// Replaces the file as a whole. A failure is logged.
void save_settings(const Settings& settings);

/// The key of the label of a quality, and of a bot strength.
const char* quality_label_key(std::uint8_t quality);
const char* strength_label_key(std::uint8_t strength);

} // namespace halvoria
