// The six seats of the lobby: the player or the group's members, then bots and chat viewers, then free seats. Each is
// a line with a picture, a name, a second line, tags and the buttons that act on that seat.
#pragma once

#include "base/action.hpp"
#include "base/online.hpp"
#include "base/ranks.hpp"
#include "ui/kit.hpp"
#include "veldra-engine/assets/handle.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veldra {
struct Image;
}

namespace halvoria {
struct Settings;
struct Streamer;
} // namespace halvoria

namespace halvoria::profile {
struct Profile;
}

namespace halvoria::menu::lobby {

inline constexpr std::size_t seat_count = 6;
/// The bot seats of a player alone, which the menu's own switch sets.
inline constexpr std::size_t fewest_own_bots = 1;
inline constexpr std::size_t most_own_bots = 5;

/// What the lobby reads of one member's published state. Anything missing or of another type takes its default.
struct MemberFacts {
    /// An integer "fame"; none for a fraction or anything else.
    std::optional<std::int32_t> fame{};
    online::PlayerId id = 0;
    std::size_t hero = 0;
    bool ready = false;
    /// The member runs another build of the game.
    bool other_version = false;

    bool operator==(const MemberFacts&) const = default;
};

MemberFacts lobby_member_fields(const online::Member& member);
std::vector<MemberFacts> member_facts(const std::vector<online::Member>& members);

struct SeatTag {
    std::string text{};
    /// In the accent colours.
    bool lit = false;

    bool operator==(const SeatTag&) const = default;
};

struct SeatButton {
    std::string label{};
    Action action;

    bool operator==(const SeatButton&) const = default;
};

struct SeatLine {
    std::string name{};
    /// What the picture tile shows: none for the hero studio's picture of the player's hero.
    std::optional<std::string> letter{};
    std::string sub{};
    std::vector<SeatTag> tags{};
    std::vector<SeatButton> buttons{};
    /// Of a rated line: the colour of its frame, and its badge.
    const profile::Rank* rank = nullptr;
    bool free = false;
};

/// What the seats are made of.
struct SeatInputs {
    const Settings& settings;
    const profile::Profile& profile;
    const online::Online* online = nullptr;
    /// Null, or a streamer whose chat may take bot seats.
    const Streamer* streamer = nullptr;
    /// The BattleTag of the stored sign-in.
    std::optional<std::string> stored_name{};
};

struct SeatPlan {
    std::vector<SeatLine> lines{};
    /// The player's own line or the members' lines.
    std::size_t people = 0;
    std::size_t bots = 0;
};

/// The bot seats: alone, the menu's own count; in a group, the group's.
std::size_t seat_bots(const SeatInputs& in);

/// Streamer mode is on and the player is alone, so the chat's viewers may take bot seats.
bool shows_streamer_hint(const SeatInputs& in);

/// The viewers who will take seats.
std::vector<std::string> seated_viewers(const SeatInputs& in);

SeatPlan seat_lines(const SeatInputs& in);

/// One seat's line in the seat list.
void seat_row(UiBuilder list, const SeatLine& line, Handle<Image> hero_picture);

/// The width of a seat's button for its label.
float seat_button_width(std::string_view label);

} // namespace halvoria::menu::lobby
