#include "base/i18n.hpp"
#include "online/climber_exchange.hpp"
#include "online/group_race_systems.hpp"
#include "online/group_start.hpp"
#include "online/race_msg.hpp"
#include "veldra-base/enum_names.hpp"
#include "veldra-base/log.hpp"

#include <algorithm>
#include <cmath>

namespace halvoria::online {
namespace {

constexpr Logger logger{"halvoria::netrace"};

/// Seconds after the go time from which a game that follows the start counts as coming back into a running race.
constexpr double rejoin_after = 1.0;
constexpr double seconds_per_minute = 60.0;
/// How long the end of the game waits for its last requests to go out.
constexpr Duration exit_send_limit = std::chrono::seconds(2);

PlayerId leader_of(const Online* online) {
    return online && online->group ? online->group->leader : 0;
}

PlayerId own_id(const Online* online) {
    return online ? online->my_id() : 0;
}

void notify(Online* online, std::string_view key) {
    if (online) online->notify(translate(key));
}

/// The choice's course for a member: the leader's shared one, or the site's own. False when the shared one cannot be
/// taken, since racing any other course would be another race than the group's.
bool take_leader_course(const StartSetup& setup, RaceChoice& choice, course::PendingCourse& pending) {
    if (setup.course_unreadable) return false;
    if (!setup.course) {
        choice.own_course.reset();
        return true;
    }
    std::optional<course::OwnTrack> taken = course::take_shared_course(*setup.course, pending);
    if (!taken) return false;
    choice.own_course = std::move(*taken);
    return true;
}

/// Whether a race that this game would come back into is over for it: its time is up, or every one of its climbers
/// had finished. Put back there, the player would race alone in a race that the others have left.
bool over_for_this_game(const StartSetup& setup, double at, double now, const RaceNotes* notes, PlayerId me) {
    const bool timed = setup.mode != Mode::Endlos && std::isfinite(setup.minutes);
    if (timed && now > at + std::max(setup.minutes, 1.0f) * seconds_per_minute) return true;
    const auto noted = notes ? noted_climbers(*notes, me, at) : std::nullopt;
    return noted && std::ranges::all_of(*noted, [](const ClimberNote& climber) { return climber.finish >= 0.0f; });
}

} // namespace

void start_from_server(MessageReader<NetStart> starts, NetRace& race, const State<Phase>& phase,
                       NextState<Phase>& next) {
    for (const NetStart& start : starts.read()) {
        // A repeated announcement of the start that was followed, as after a reconnect, changes nothing.
        if (start.at == race.at) continue;
        race.pending = start.setup;
        race.pending_at = start.at;
        if (phase == Phase::Results) next.set(Phase::Title);
    }
}

void follow_leader_start(NetRace& race, RaceChoice& choice, course::PendingCourse& pending, Online* online,
                         const RaceNotes* notes) {
    if (!race.pending) return;
    const Value setup = *std::exchange(race.pending, std::nullopt);
    const double at = race.pending_at;
    if (!same_version(setup)) {
        logger.info("together: the leader's start is of another build, not followed");
        notify(online, "net-leader-other-version");
        return;
    }
    const StartSetup read = read_start_setup(setup);
    const std::optional<double> now = online ? online->server_time() : std::nullopt;
    const bool rejoined = now && *now > at + rejoin_after;
    if (rejoined && over_for_this_game(read, at, *now, notes, own_id(online))) {
        logger.info("together: the group's race is over for this game, not followed");
        // The server holds the group in its race until it hears that this game is done with it.
        online->send(to_server::Finish{});
        race.at = at;
        return;
    }
    logger.info("together: the race starts");
    RaceChoice chosen = choice;
    if (read.mode) chosen.mode = *read.mode;
    if (read.site) chosen.site = *read.site;
    if (!(online && online->leads_group()) && !take_leader_course(read, chosen, pending)) {
        logger.info("together: the leader's course cannot be read, not followed");
        notify(online, "work-cant-start");
        // The announcement counts as seen, so that it is not taken up again.
        race.at = at;
        return;
    }
    choice = std::move(chosen);

    if (online) online->report.reset();
    if (rejoined) notify(online, "net-back-in-race");
    race = NetRace{.at = at,
                   .leader = leader_of(online),
                   .me = own_id(online),
                   .players = read.seats,
                   .bots = static_cast<std::size_t>(std::min<std::uint64_t>(read.bots, most_group_bots)),
                   .minutes = read.minutes,
                   .attacks = read.attacks,
                   .weather = read.weather,
                   .active = true,
                   .launch = true,
                   .rejoined = rejoined};
    logger.info("race together: {} players, {} bots, {}", race.players.size(), race.bots, enum_name(choice.mode));
}

void finish_on_title(NetRace& race, const Online* online) {
    if (race.active && online && online->leads_group()) online->send(to_server::Finish{});
    race.active = false;
}

void finish_on_exit(MessageReader<AppExit> exits, const NetRace& race, Online* online) {
    if (exits.empty() || !online) return;
    (void)exits.read();
    if (race.active && online->leads_group()) online->send(to_server::Finish{});
    // A connection that is not up drops what it is asked anyway; only a working one is worth the wait.
    if (!online->client || !online->connected()) return;
    if (!online->client->close(exit_send_limit)) logger.info("online: the last requests may not have gone out");
    online->client.reset();
}

void finish_after_reconnect(const NetRace& race, const Online* online, Local<bool> was_down) {
    if (!online || !online->connected()) {
        *was_down = true;
        return;
    }
    if (!*was_down || !online->group) return;
    *was_down = false;
    if (online->group->playing && online->leads_group() && !race.active && race.at != 0.0 && !race.pending)
        online->send(to_server::Finish{});
}

void again_goes_to_menu(const NetRace& race, UiActions& actions) {
    if (!race.active) return;
    std::ranges::replace(actions.list, Action(Action::Again), Action(Action::Menu));
}

} // namespace halvoria::online
