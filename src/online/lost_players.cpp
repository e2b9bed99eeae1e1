#include "base/i18n.hpp"
#include "online/group_race_systems.hpp"
#include "online/race_msg.hpp"
#include "online/race_note.hpp"
#include "race/display/race_display.hpp"
#include "ui/kit.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/log.hpp"

namespace halvoria::online {
namespace {

constexpr Logger logger{"halvoria::netrace"};

/// Seconds without a state after which a climber whose player is still in the group counts as lost.
constexpr float silence_limit = 10.0f;
/// Seconds that a game which came back waits for the others to say where its climbers were.
constexpr float answer_wait = 4.0f;
/// Seconds between two questions while it waits.
constexpr float ask_period = 1.0f;
/// World units above a route node at which a climber is put back, so that it lands on the piece.
constexpr float back_lift = 0.1f;
/// Pixels from the top of the window to the lost connection's chip.
constexpr float chip_top = 98.0f;

void push(std::optional<Mut<race::Feed>>& feed, std::string text, bool highlight) {
    if (feed) race::feed_push(feed->edit(), std::move(text), highlight);
}

void spawn_lost_chip(Commands commands, std::uint32_t language) {
    const UiBuilder row =
        UiBuilder::root(
            commands,
            {.absolute = true, .top = chip_top, .width = 100_pct, .justify = Justify::Center, .pick = Pick::Ignore})
            .with(LostChip{language}, hud::RaceHud{});
    const UiBuilder chip = row.node({.padding = {8, 16}, .fill = Color::srgb(0.071f, 0.102f, 0.227f, 0.92f)});
    TextStyle look = body_text(16, Color::white);
    look.shadow = TextShadow{.offset = {1.5f, 1.5f}, .color = Color::srgb(0.043f, 0.063f, 0.149f, 0.85f)};
    chip.text(translate("net-lost-chip"), look);
}

/// Keeps exactly one chip, in the language of now.
void show_lost_chip(Commands commands, const Query<Entity, const LostChip>& chips) {
    const std::uint32_t language = language_changes();
    bool shown = false;
    for (auto [entity, chip] : chips) {
        if (chip.language == language && !shown)
            shown = true;
        else
            commands.despawn(entity);
    }
    if (!shown) spawn_lost_chip(commands, language);
}

const Member* member_of(const Online* online, PlayerId player) {
    return online && online->group ? online->group->member(player) : nullptr;
}

/// Where the own climbers were, by the note of this race, if it has one.
void place_back(const std::vector<ClimberNote>& answers, const course::Course* course,
                Query<const NetIndex, Transform, render::Unit, race::Racer>& own) {
    const std::size_t last = course && !course->route.empty() ? course->route.size() - 1 : 0;
    for (const ClimberNote& answer : answers) {
        for (auto [net, transform, unit, racer] : own) {
            if (net.index != answer.index) continue;
            const auto node = static_cast<std::size_t>(std::min<std::uint64_t>(answer.best, last));
            if (course && node < course->route.size()) {
                unit.put(transform, course->route[node].position + Vec3(0.0f, back_lift, 0.0f));
                unit.air_time = 0.0f;
            }
            racer.set_progress(node);
            racer.falls = answer.falls;
            racer.summit = answer.finish >= 0.0f ? std::optional(answer.finish) : std::nullopt;
            racer.height = answer.height;
            if (answer.index > 0 && !answer.name.empty()) racer.name = answer.name;
            logger.info("together: {} back at route point {}", racer.name, node);
        }
    }
}

} // namespace

void watch_lost_players(const GameClock& clock, const NetRace& race, const Online* online,
                        std::optional<Mut<race::Feed>> feed, Local<OwnLink> link, Query<Entity, const LostChip> chips,
                        Query<Entity, RemoteRacer, const race::Racer, Has<Left>> remote, Commands commands) {
    if (!race.active) return;
    const bool down = !online || !online->connected();
    if (down != link->down) {
        link->down = down;
        push(feed, translate(down ? "net-lost-race-goes-on" : "net-reconnected"), true);
    }
    if (down) {
        // Nobody is judged while this game cannot hear anyone.
        show_lost_chip(commands, chips);
        link->deaf = true;
        return;
    }
    for (auto [entity, chip] : chips)
        commands.despawn(entity);
    // Not even the answers to the pings arrive: the connection is failing on this side, some seconds before the client
    // gives it up, and the others' silence is not theirs.
    if (online->client && !online->client->hears_service()) {
        link->deaf = true;
        return;
    }
    // Whatever the others sent while this game could not hear never arrived: their silence counts afresh from now. A
    // climber lost before stays lost until a state of its own arrives.
    const bool heard_again = std::exchange(link->deaf, false);

    for (auto [entity, climber, racer, left] : remote) {
        if (heard_again && !left) climber.silent = 0.0f;
        climber.silent += clock.delta();
        const bool in_group = member_of(online, climber.from) != nullptr;
        const bool player = climber.bot == 0;
        const auto announce = [&](std::string_view key) {
            if (player) push(feed, translate(key, {{"name", racer.name}}), false);
        };
        if (in_group && climber.silent <= silence_limit) {
            if (!left) continue;
            logger.info("together: {} is back", racer.name);
            commands.entity(entity).remove<Left>();
            climber.gone = false;
            announce("net-player-back");
        } else if (racer.summit) {
            // A climber that has finished keeps its place, whatever becomes of its player.
            continue;
        } else if (in_group && !left) {
            logger.info("together: {} is gone ({})", racer.name, "silent");
            commands.entity(entity).insert(Left{});
            climber.gone = false;
            announce("net-player-lost");
        } else if (!in_group && !left) {
            logger.info("together: {} is gone ({})", racer.name, "left the group");
            commands.entity(entity).insert(Left{});
            climber.gone = true;
            announce("net-player-left");
        } else if (!in_group && !climber.gone) {
            climber.gone = true;
            announce("net-player-not-back");
        }
    }
}

void resume_at_point(const GameClock& clock, NetRace& race, const RaceNotes& notes, const Online* online,
                     const course::Course* course, std::optional<Mut<race::Feed>> feed,
                     Query<const NetIndex, Transform, render::Unit, race::Racer> own) {
    if (!race.active || !race.rejoined || race.placed) return;
    std::optional<std::vector<ClimberNote>> answers = std::exchange(race.answers, std::nullopt);
    if (!answers) {
        race.back_wait += clock.delta();
        if (race.back_wait <= answer_wait) {
            race.where_timer -= clock.delta();
            if (race.where_timer <= 0.0f) {
                race.where_timer = ask_period;
                if (online) online->send(to_server::Game{.data = race_msg_value(race_msg::Where{})});
            }
            return;
        }
        race.answers = noted_climbers(notes, race.me, race.at);
        if (race.answers) {
            logger.info("together: nobody knows where we were, as noted here");
        } else {
            logger.info("together: nobody knows where we were, from the start");
            race.placed = true;
        }
        return;
    }
    place_back(*answers, course, own);
    race.placed = true;
    push(feed, translate("net-back-at-point"), true);
}

} // namespace halvoria::online
