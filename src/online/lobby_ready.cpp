#include "base/i18n.hpp"
#include "base/profile.hpp"
#include "online/group_bots.hpp"
#include "online/group_race_systems.hpp"
#include "online/group_start.hpp"
#include "online/race_msg.hpp"
#include "veldra-base/crypto.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/records/json.hpp"

#include <cmath>
#include <limits>

namespace halvoria::online {
namespace {

constexpr Logger logger{"halvoria::netrace"};

/// Seconds that a full public lobby, or a game search, waits before it starts by itself.
constexpr float full_lobby_wait = 10.0f;
constexpr float search_wait = 15.0f;
/// A lobby whose title begins so was made by the server's game search.
constexpr std::string_view search_title = "Spielsuche";
constexpr std::size_t search_title_bytes = 10;

bool leads(const Online* online) {
    return online && online->leads_group();
}

std::string name_before_tag(std::string_view name) {
    return std::string(name.substr(0, name.find('#')));
}

/// Whether the automatic start of a public lobby that this player leads fires in this frame.
bool lobby_starts_itself(LobbyCountdown& countdown, Online* online, const GameClock& clock) {
    const Group* group = online ? online->group ? &*online->group : nullptr : nullptr;
    if (!group || group->playing || !leads(online) || !group->listing) {
        countdown = {};
        return false;
    }
    const std::size_t members = group->members.size();
    const std::int64_t bots = std::max<std::int64_t>(group_bot_count(*online), 0);
    const bool full = group->listing->bracket <= members + static_cast<std::uint64_t>(bots);
    const std::string& title = group->listing->title;
    const bool searched = title.size() >= search_title_bytes && title.starts_with(search_title);
    const bool filled = members > 1 && full;
    if (!searched && !filled) {
        countdown = {};
        return false;
    }
    const float wait = filled ? full_lobby_wait : search_wait;
    const std::pair<std::string, std::size_t> key{group->code, members};
    if (countdown.key != key) countdown = {.key = key};
    countdown.elapsed += clock.delta();
    if (!countdown.announced) {
        countdown.announced = true;
        online->notify(translate("net-match-start", {{"s", static_cast<int>(std::round(wait))}}));
    }
    if (countdown.elapsed < wait) return false;
    // Spent until the lobby's code or members change.
    countdown.elapsed = -std::numeric_limits<float>::infinity();
    return true;
}

/// Takes the presses that mean "ready" or "start" in a group of two or more, so that the menu does not start alone.
bool take_presses(UiActions& actions, Keyboard* keys, Query<Gamepad>& pads, const Online* online) {
    const Group* group = online && online->group ? &*online->group : nullptr;
    if (!group || group->members.size() < 2) return false;
    bool pressed = keys && keys->clear_just_pressed(KeyCode::Enter);
    for (auto [pad] : pads) {
        pressed = pad.buttons.clear_just_pressed(GamepadButton::Start) || pressed;
        pressed = pad.buttons.clear_just_pressed(GamepadButton::South) || pressed;
    }
    return take_group_start(actions, group) || pressed;
}

std::size_t not_ready(const Online* online, bool started_itself) {
    if (env_is_set("HALVORIA_DEV_PLAYERS") || started_itself || !online || !online->group) return 0;
    const Group& group = *online->group;
    return static_cast<std::size_t>(std::ranges::count_if(group.members, [&](const Member& member) {
        return member.player.id != group.leader && member.state["ready"].as_bool() != true;
    }));
}

const Member* other_build(const Online* online) {
    if (!online || !online->group) return nullptr;
    for (const Member& member : online->group->members) {
        if (!member.state.is_null() && !same_version(member.state)) return &member;
    }
    return nullptr;
}

void send_start(Online& online, const RaceChoice& choice, const Settings& settings, const profile::Profile& profile) {
    const Value setup = start_setup({.choice = choice,
                                     .bots = group_bot_count(online),
                                     .attacks = settings.attacks,
                                     .weather = settings.weather,
                                     .minutes = profile.time_limit_minutes,
                                     .author = online.me ? std::string_view(online.me->name) : "?",
                                     .weather_seed = settings.weather ? secure_random_u64() : 0},
                                    *online.group, net_version());
    // The server relays no more than this; a long own course is what makes a setup too big.
    if (write_json(setup).size() > largest_setup_bytes) {
        online.notify(translate("net-course-too-big"));
        return;
    }
    online.send(to_server::Start{.setup = setup});
}

void answer_press(Online* online, friends::GroupReady* ready, const RaceChoice& choice, const Settings& settings,
                  const profile::Profile& profile, std::size_t waiting) {
    if (!online || !online->connected()) {
        if (online) online->notify(translate("net-no-connection"));
        return;
    }
    const Member* other = other_build(online);
    if (leads(online) && other) {
        const std::string name = name_before_tag(other->player.name);
        logger.info("together: not started, {} plays another build", name);
        online->notify(translate("net-other-version", {{"name", name}}));
    } else if (!leads(online)) {
        // A member's press says that it is ready; the leader starts everyone.
        if (ready && !ready->ready) {
            ready->ready = true;
            online->notify(translate("net-you-are-ready"));
        } else {
            online->notify(translate("net-leader-starts"));
        }
    } else if (waiting > 0) {
        online->notify(translate("net-not-ready", {{"n", static_cast<int>(waiting)}}));
    } else {
        send_start(*online, choice, settings, profile);
    }
}

} // namespace

void lobby_ready(Local<LobbyCountdown> countdown, UiActions& actions, Keyboard* keys, Query<Gamepad> pads,
                 Online* online, NetRace& race, const GameClock& clock, friends::GroupReady* ready,
                 const RaceChoice& choice, const Settings& settings, const profile::Profile& profile) {
    const bool started_itself = lobby_starts_itself(*countdown, online, clock);
    const bool pressed = take_presses(actions, keys, pads, online) || started_itself;
    const std::size_t waiting = not_ready(online, started_itself);
    if (pressed) answer_press(online, ready, choice, settings, profile, waiting);
    // The menu runs after this system, so it starts the followed race in this same frame.
    if (std::exchange(race.launch, false)) actions.push(Action::Start);
}

} // namespace halvoria::online
