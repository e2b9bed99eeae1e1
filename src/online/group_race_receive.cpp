/*
 * Drains the messages relayed from the other games and applies them to this game's copy of the
 * group race. Each message is parsed and then handed by std::visit to the overload of Receive for
 * its kind, which changes climbers, traps or the shared NetRace, or sends an answer. Floats in
 * states, hits and statuses are tested for being finite and cut to bounds before they touch a
 * climber. Climbers are named by owner and index and looked up afresh for each message, so one
 * that names a climber not present here has no effect on it. Nothing is applied unless the race is
 * active.
 */
#include "combat/combat.hpp"
#include "course/queries.hpp"
#include "online/climber_exchange.hpp"
#include "online/group_race_systems.hpp"
#include "online/race_msg.hpp"
#include "race/racer_bundles.hpp"
#include "veldra-base/log.hpp"
#include "veldra-render/effects/spell_effect.hpp"

#include <algorithm>
#include <cmath>

namespace halvoria::online {
namespace {

constexpr Logger logger{"halvoria::netrace"};

/// World units per second: a harder push from another game is cut to this.
constexpr float hardest_push = 80.0f;
/// Seconds that a status from another game may last at most.
constexpr float longest_hold = 10.0f;
/// Bounds of what a climber's state may say; beyond them the sender is wrong.
constexpr float farthest_place = 100000.0f;
constexpr float widest_yaw = 10.0f;
constexpr float longest_air_time = 60.0f;
// A whole day in seconds, the unit in which the log prints a summit time.
constexpr float latest_finish = 86400.0f;
/// Start slots 0 to 5 belong to the players; the leader's bots stand behind them.
constexpr std::size_t first_bot_slot = 6;

// Needed before a clamp, because NaN compares false with both bounds and would come out of it
// unchanged.
bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

/// None for a state with a float that is not finite; else the state within the bounds of a course.
std::optional<ClimberState> sanitise_climber_state(ClimberState state) {
    // Tested before the clamps below, which would let NaN through and turn an infinity into a
    // plausible bound. One bad float drops the whole state, so a climber never takes half of one.
    // A missing finish time is fine, as it means that the climber has not finished.
    if (!finite(state.p) || !std::isfinite(state.yaw) || !finite(state.d) || !std::isfinite(state.air) ||
        !std::isfinite(state.h) || (state.fin && !std::isfinite(*state.fin)))
        return std::nullopt;
    state.p = glm::clamp(state.p, Vec3(-farthest_place), Vec3(farthest_place));
    // Cut, not wrapped round: a yaw of 12 becomes 10.
    state.yaw = std::clamp(state.yaw, -widest_yaw, widest_yaw);
    // Each axis is cut by itself, so (3, 0.5) becomes (1, 0.5) and the direction may turn a
    // little.
    state.d = glm::clamp(state.d, Vec2(-1.0f), Vec2(1.0f));
    state.air = std::clamp(state.air, 0.0f, longest_air_time);
    if (state.fin) state.fin = std::clamp(*state.fin, 0.0f, latest_finish);
    state.h = std::clamp(state.h, -farthest_place, farthest_place);
    return state;
}

/// None for a status whose numbers are not finite; else one that lasts at most ten seconds.
std::optional<combat::Status> sanitise_status(combat::Status status) {
    bool finite_numbers = true;
    std::visit(
        [&]<class Held>(Held& held) {
            // Tested before the clamp, which would turn an infinite duration into ten seconds and
            // hide it.
            finite_numbers = std::isfinite(held.seconds);
            held.seconds = std::clamp(held.seconds, 0.0f, longest_hold);
            // Slow is the one status whose factor is checked here; it is held between 0 and 1.
            if constexpr (std::same_as<Held, combat::Slow>) {
                finite_numbers = finite_numbers && std::isfinite(held.factor);
                held.factor = std::clamp(held.factor, 0.0f, 1.0f);
            }
        },
        status);
    if (!finite_numbers) return std::nullopt;
    return status;
}

// Index of the route's last node. Without a course, or with an empty route, it is 0, which spares
// callers the underflow of size() - 1.
std::size_t last_node(const course::Course* course) {
    return course && !course->route.empty() ? course->route.size() - 1 : 0;
}

/// The node that a peer names, within the route.
std::size_t route_node(std::uint64_t node, const course::Course* course) {
    // The minimum is taken in 64 bits, before the cast, so that a huge number cannot be cut down
    // to a valid-looking index. On a route of 12 nodes, 40 becomes 11.
    return static_cast<std::size_t>(std::min<std::uint64_t>(node, last_node(course)));
}

// Level direction from the first node's position to its takeoff, in which the bots look at the
// start. Without a route, or when the takeoff has no sideways distance from the position, it falls
// back to negative z.
Vec3 start_facing(const course::Course* course) {
    if (!course || course->route.empty()) return {0.0f, 0.0f, -1.0f};
    const Vec3 along = course->route.front().takeoff - course->route.front().position;
    return normalize_or(Vec3(along.x, 0.0f, along.z), Vec3(0.0f, 0.0f, -1.0f));
}

/// Applies one relayed message; every variant handles one kind.
struct Receive {
    // The player who sent the message. States and casts are looked up under this id, so they reach
    // only the sender's own climbers.
    PlayerId from;
    // 0 without a connection object; find_climber then takes no climber for an own one.
    PlayerId me;
    NetRace& race;
    // May be null: nodes then become 0, bots stand at the origin and crumbles are ignored.
    const course::Course* course;
    const std::optional<Mut<race::Racers>>& racers;
    const GameClock& clock;
    combat::Crumbles* crumbles;
    const Online* online;
    const render::Install* install;
    Climbers& climbers;
    Commands& commands;

    // First climber here that mirrors the given one of another player, or none. Both parts are
    // compared, since an index is unique only within its owner.
    std::optional<Entity> remote_climber(PlayerId owner, std::uint32_t index) const {
        for (auto [entity, remote, racer, unit, buffs] : climbers.remote.in_spawn_order()) {
            if (remote.from == owner && remote.bot == index) return entity;
        }
        return std::nullopt;
    }

    std::optional<Entity> own_climber(std::uint32_t index) const {
        for (auto [entity, net, transform, unit, racer, hero, buffs] : climbers.own.in_spawn_order()) {
            if (net.index == index) return entity;
        }
        return std::nullopt;
    }

    // Resolves a climber that may belong to any game, as holds and the targets of casts need. An
    // owner equal to this player's id leads to the own climbers, everyone else to the mirrored
    // ones.
    std::optional<Entity> find_climber(ClimberId climber) const {
        if (me != 0 && climber.owner == me) return own_climber(climber.index);
        return remote_climber(climber.owner, climber.index);
    }

    // Each state stands alone: a bad one, or one for a climber not found here, is skipped and the
    // rest still count. The position becomes a target and the transform is left alone, so the
    // climber does not jump with each message.
    void operator()(const race_msg::States& states) const {
        for (const ClimberState& received : states.r) {
            const std::optional<ClimberState> state = sanitise_climber_state(received);
            if (!state) continue;
            const std::optional<Entity> entity = remote_climber(from, state->i);
            if (!entity) continue;
            auto [_, remote, racer, unit, buffs] = *climbers.remote.get(*entity);
            // The target is empty until the first state, so this is logged once for a climber; the
            // test must come before the target is set.
            if (!remote.target) logger.info("together: {} is in the race", racer.name);
            remote.silent = 0.0f;
            remote.target = RemoteRacer::Pose{.position = state->p, .yaw = state->yaw};
            // The bits of f are the gait (1), airborne (2) and jumping (4). With f = 5 the gait is
            // 1 and the climber is jumping but not airborne. The two parts of d are x and z.
            unit.apply_net_state({.direction = Vec3(state->d.x, 0.0f, state->d.y),
                                  .air_time = state->air,
                                  .gait = static_cast<render::Gait>(state->f & 1),
                                  .airborne = (state->f & 2) != 0,
                                  .jumping = (state->f & 4) != 0});
            racer.set_progress(route_node(state->best, course));
            // Compared with the old summit before it is overwritten, so the arrival is logged once
            // and not with every later state.
            if (!racer.summit && state->fin)
                logger.info("together: {} reached the summit ({:.1f} s)", racer.name, *state->fin);
            racer.summit = state->fin;
            racer.falls = state->falls;
            racer.height = state->h;
            racer.riding = state->ride;
        }
    }

    void operator()(const race_msg::Bots& bots) const {
        // Only the leader's list counts, never in the leader's own game, and only while no names
        // are held; a repeated list would otherwise spawn the bots twice.
        if (from != race.leader || race.me == race.leader || !race.bot_names.empty()) return;
        race.bot_names = bots_from_list(bots.b);
        const Vec3 facing = start_facing(course);
        for (std::size_t k = 0; k < race.bot_names.size(); ++k) {
            // The third bot has k = 2 and so stands on slot 8 and gets number 3.
            const Vec3 spot = course ? course::start_spot(*course, k + first_bot_slot) : Vec3(0.0f);
            const BotSeat& bot = race.bot_names[k];
            const Entity spawned =
                race::racer_bundle(commands, install, Transform::from_translation(spot).looking_to(facing),
                                   {.name = bot.name,
                                    .hero = bot.hero,
                                    .member = race.leader,
                                    .number = static_cast<std::uint32_t>(k + 1)});
            // Without a list of racers the bots are still spawned, but not entered anywhere.
            if (racers) racers->edit().list.push_back(spawned);
        }
    }

    // The receiving game decides what a hit does to its own climber: it cuts the push, finds the
    // struck one and then knocks it.
    void operator()(const race_msg::Hit& hit) const {
        if (!finite(hit.v)) return;
        Vec3 push = hit.v;
        // Keeps the direction and cuts only the length: (0, 120, 160) is 200 long and becomes (0,
        // 48, 64). Comparing squares saves a root and keeps a zero push away from normalize.
        if (glm::dot(push, push) > hardest_push * hardest_push) push = glm::normalize(push) * hardest_push;
        const std::optional<Entity> striker = remote_climber(from, hit.b);
        const std::optional<Entity> struck = own_climber(hit.i);
        if (!struck) return;
        auto [entity, net, transform, unit, racer, hero, buffs] = *climbers.own.get(*struck);
        // Nobody can be knocked off the start.
        if (racer.node == 0u && !unit.airborne) return;
        combat::knock(unit, push.y, push);
        // May be none when the striker is not found here; the knock counts all the same, and an
        // earlier pusher is forgotten.
        racer.pusher = striker;
        logger.info("together: {} hit by another game's climber", racer.name);
    }

    void operator()(const race_msg::Crumble& crumble) const {
        // The index is checked in its received type before the cast, and the kind after it, so
        // that a message can set off no other sort of trap.
        if (!course || crumble.i >= course->traps.size()) return;
        const auto trap = static_cast<std::size_t>(crumble.i);
        if (course->traps[trap].kind != course::TrapKind::Crumble) return;
        logger.info("together: landing {} crumbles (set off in another game)", trap);
        // try_emplace leaves a platform that already crumbles with its first start time. The start
        // is this game's clock on arrival, not the sender's.
        if (crumbles) crumbles->platforms.try_emplace(trap, combat::CrumbleState{.start = clock.elapsed()});
    }

    void operator()(const race_msg::Cast& cast) const {
        const std::optional<Entity> caster = remote_climber(from, cast.i);
        // The caster must be found here; a missing target is no obstacle, as the effect then goes
        // to the caster itself.
        if (cast.v == 0 || !caster) return;
        const std::optional<Entity> target = cast.t ? find_climber(*cast.t) : std::nullopt;
        commands.spawn(render::SpellEffect{.caster = *caster, .target = target.value_or(*caster), .visual = cast.v});
        // The effects of a cast arrive as hits and holds; this line is what tells that the cast itself came.
        logger.info("together: {} casts spell visual {} at {} (in another game)", racer_name(*caster), cast.v,
                    racer_name(target.value_or(*caster)));
    }

    std::string racer_name(Entity climber) const {
        if (auto own = climbers.own.get(climber)) {
            auto [entity, net, transform, unit, racer, hero, buffs] = *own;
            return racer.name;
        }
        if (auto remote = climbers.remote.get(climber)) {
            auto [entity, from_racer, racer, unit, buffs] = *remote;
            return racer.name;
        }
        return "?";
    }

    // Reaches own and mirrored climbers alike, so every game can show the same hold.
    void operator()(const race_msg::Hold& hold) const {
        const std::optional<combat::Status> status = sanitise_status(hold.s);
        if (!status) return;
        const std::optional<Entity> target = find_climber(hold.t);
        if (!target) return;
        // Stays null when the climber has no Buffs; that is passed on to apply_status together
        // with the commands and the entity, and only the log line is left out.
        combat::Buffs* buffs = nullptr;
        if (auto own = climbers.own.get(*target)) {
            auto [entity, net, transform, unit, racer, hero, own_buffs] = *own;
            buffs = own_buffs;
            if (buffs)
                logger.info("together: {} held by another game's spell: {}", racer.name, combat::status_text(*status));
        } else if (auto remote = climbers.remote.get(*target)) {
            auto [entity, from_racer, racer, unit, remote_buffs] = *remote;
            buffs = remote_buffs;
            if (buffs)
                logger.info("together: {} held by another game's spell: {}", racer.name, combat::status_text(*status));
        }
        combat::apply_status(*status, commands, *target, buffs);
    }

    // Answers a game that came back with what is known here of its climbers. The reply goes to the
    // asker alone, and nothing is sent when there is nothing to tell.
    void operator()(const race_msg::Where&) const {
        std::vector<SeenClimber> seen;
        for (auto [entity, remote, racer, unit, buffs] : climbers.remote.in_spawn_order())
            seen.push_back({remote, racer});
        std::vector<WasAt> answers = was_at_for(from, seen);
        if (answers.empty() || !online) return;
        online->send(to_server::Game{.data = race_msg_value(race_msg::Here{std::move(answers)}), .to = from});
    }

    void operator()(const race_msg::Here& here) const {
        // Answers matter only to a game that came back and has not been placed yet. Once some are
        // held, later ones are ignored.
        if (!race.rejoined || race.placed || race.answers) return;
        race.answers = notes_from_was_at(here.r);
    }
};

} // namespace

void receive_race_messages(MessageReader<NetMessage> messages, NetRace& race, const course::Course* course,
                           std::optional<Mut<race::Racers>> racers, const GameClock& clock, combat::Crumbles* crumbles,
                           const Online* online, const render::Install* install, Climbers climbers, Commands commands) {
    // Whatever arrives outside a group race belongs to none, and is never applied later.
    if (!race.active) {
        // Reading moves the reader past these messages; left unread, they could turn up in the
        // next race.
        for (const NetMessage& ignored : messages.read())
            (void)ignored;
        return;
    }
    const PlayerId me = online ? online->my_id() : 0;
    for (const NetMessage& message : messages.read()) {
        const auto read = read_race_msg(message.data);
        // A message that cannot be read is skipped and does not hold up those behind it.
        if (!read) continue;
        std::visit(
            Receive{message.from, me, race, course, racers, clock, crumbles, online, install, climbers, commands},
            *read);
    }
}

} // namespace halvoria::online
