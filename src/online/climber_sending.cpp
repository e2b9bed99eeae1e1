#include "online/climber_exchange.hpp"
#include "online/group_race_systems.hpp"
#include "online/race_msg.hpp"
#include "online/race_note.hpp"
#include "veldra-base/files.hpp"

#include <cmath>

namespace halvoria::online {
namespace {

/// Seconds between two messages with the own climbers' states: twenty a second, whatever the frame rate.
constexpr float state_period = 0.05f;
/// The leader's bots go with every this-many-th state message, since they carry names.
constexpr std::uint32_t bots_every = 20;
/// Seconds of real time between two writes of the race note.
constexpr float note_period = 2.0f;
/// Per second: how fast a remote climber glides to where its game last put it.
constexpr float glide_rate = 18.0f;
/// World units: a remote climber further off than this is put there at once.
constexpr float longest_glide = 6.0f;
/// Where the rotations are this close, spherical interpolation divides by almost nothing.
constexpr float nearly_parallel = 1.0f - 0x1p-23f;

/// A rejoined game says nothing of its climbers until they are back where they were, so the others keep their view.
bool may_send(const NetRace& race) {
    return race.active && !(race.rejoined && !race.placed);
}

void send(const Online* online, const RaceMsg& message, std::optional<PlayerId> to = std::nullopt) {
    if (online) online->send(to_server::Game{.data = race_msg_value(message), .to = to});
}

Quat turn_towards(Quat from, Quat to, float k) {
    float dot = glm::dot(from, to);
    if (dot < 0.0f) {
        to = -to;
        dot = -dot;
    }
    if (dot > nearly_parallel) return glm::normalize(from * (1.0f - k) + to * k);
    const float angle = std::acos(dot);
    const float sine = std::sin(angle);
    return from * (std::sin((1.0f - k) * angle) / sine) + to * (std::sin(k * angle) / sine);
}

} // namespace

void send_climber_states(
    const GameClock& clock, NetRace& race, const Online* online,
    Query<const NetIndex, const Transform, const render::Unit, const race::Racer, const race::HeroOf*> own) {
    if (!may_send(race)) return;
    race.send_timer -= clock.delta();
    if (race.send_timer > 0.0f) return;
    race.send_timer += state_period;
    // A long frame sends once, without catching up.
    if (race.send_timer < 0.0f) race.send_timer = state_period;

    std::vector<OwnClimber> climbers;
    for (auto [net, transform, unit, racer, hero] : own) {
        climbers.push_back(
            {.index = net.index, .transform = transform, .unit = unit, .racer = racer, .hero = hero ? hero->hero : 0});
    }
    send(online, race_msg::States{local_climber_states(climbers)});
    const std::uint32_t sent = race.send_count++;
    if (sent % bots_every == 0 && race.me == race.leader) send(online, race_msg::Bots{local_bot_list(climbers)});
}

void send_net_log(NetLog& log, const NetRace& race, const Online* online, Query<const NetIndex> own,
                  Query<const RemoteRacer> remote) {
    NetLog taken = std::exchange(log, NetLog{});
    if (!race.active) return;
    const PlayerId me = online ? online->my_id() : 0;
    const auto climber_id = [&](Entity racer) -> std::optional<ClimberId> {
        if (const RemoteRacer* other = remote.get(racer)) return ClimberId{other->from, other->bot};
        if (const NetIndex* index = own.get(racer); index && me != 0) return ClimberId{me, index->index};
        return std::nullopt;
    };

    // The game that caused a status or a hit is the only one that reports it, so none is applied twice.
    for (const NetLog::Held& held : taken.held) {
        const std::optional<ClimberId> target = climber_id(held.target);
        if (own.contains(held.by) && target) send(online, race_msg::Hold{*target, held.status});
    }
    for (const std::size_t trap : taken.crumbles)
        send(online, race_msg::Crumble{trap});
    for (const NetLog::Hit& hit : taken.hits) {
        const RemoteRacer* struck = remote.get(hit.target);
        const NetIndex* striker = own.get(hit.by);
        if (!struck || !striker) continue;
        const Vec3 push(thousandths(hit.push.x), thousandths(hit.push.y), thousandths(hit.push.z));
        send(online, race_msg::Hit{.i = struck->bot, .b = striker->index, .v = push}, struck->from);
    }
    for (const NetLog::Cast& cast : taken.casts) {
        const NetIndex* caster = own.get(cast.caster);
        if (!caster) continue;
        send(online, race_msg::Cast{.i = caster->index,
                                    .v = cast.visual,
                                    .t = cast.target ? climber_id(*cast.target) : std::nullopt});
    }
}

void smooth_remote_climbers(const GameClock& clock, Query<Entity, const RemoteRacer, Mut<Transform>> remote,
                            Query<Mut<render::Unit>, With<RemoteRacer>> units) {
    const float k = 1.0f - std::exp(-glide_rate * clock.delta());
    for (auto [entity, racer, transform] : remote) {
        if (!racer.target) continue;
        const Vec3 position = transform->translation;
        const Vec3 target = racer.target->position;
        Transform next = *transform;
        const bool put = glm::distance(position, target) > longest_glide;
        next.translation = put ? target : position * (1.0f - k) + target * k;
        if (auto unit = units.get(entity); unit && put) unit->edit().mark_put();
        next.rotation = turn_towards(transform->rotation, rotation_y(racer.target->yaw), k);
        transform.set(next);
    }
}

void keep_race_note(const RealClock& clock, const NetRace& race, const RaceNotes& notes, Local<float> since,
                    Query<const NetIndex, const Transform, const render::Unit, const race::Racer> own) {
    *since += clock.delta();
    if (!may_send(race) || *since < note_period) return;
    *since = 0.0f;
    std::vector<OwnClimber> climbers;
    for (auto [net, transform, unit, racer] : own)
        climbers.push_back({.index = net.index, .transform = transform, .unit = unit, .racer = racer});
    const RaceNote note{.at = race.at, .climbers = climber_notes(climbers)};
    // A note that cannot be written is only a poorer way back; the next try comes two seconds later.
    if (create_folders(notes.folder)) (void)replace_file(notes.of(race.me), write_race_note(note));
}

} // namespace halvoria::online
