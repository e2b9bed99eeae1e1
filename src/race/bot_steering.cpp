#include "race/bot_steering.hpp"

#include "course/queries.hpp"
#include "veldra-base/easing.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"

#include <algorithm>
#include <cmath>

namespace halvoria::race {
namespace {

using course::TrapKind;

constexpr Logger logger{"halvoria::racer"};

/// Squared length below which a direction is no direction.
constexpr float no_direction = 1e-6f;
/// The least share of its gait at which `steer_within` still steers, above what the unit takes for standing.
constexpr float least_share = 0.01f;
/// Seconds on the ground at one node before a bot gives up its goal and jumps.
constexpr float stall_limit = 8.0f;
/// Seconds between the autopilot's developer lines.
constexpr float log_interval = 0.5f;
/// Metres per second at which bots reckon to cross a trap's step.
constexpr float crossing_speed = 7.0f;
/// Seconds for a wind's or a fire's step, and the extra for a saw on a platform.
constexpr float gust_crossing = 0.42f;
constexpr float saw_pad_extra = 0.1f;
/// The flaws that a bot of no skill draws for a step; skill scales the drawn part down. Seconds that it stands before
/// the step: a share of `hesitate_spread`, then `hesitate_least` and `hesitate_react`, which every bot takes.
constexpr float hesitate_spread = 0.9f;
constexpr float hesitate_least = 0.15f;
constexpr float hesitate_react = 0.1f;
/// Radians across which its aim errs, evenly to either side.
constexpr float misaim_spread = 0.5f;
/// The share of steps on which it jumps badly early: by `bad_slip_least` metres and a share of `bad_slip_spread`;
/// on the others by a share of `slight_slip_spread`.
constexpr float bad_slip_chance = 0.35f;
constexpr float bad_slip_spread = 1.2f;
constexpr float bad_slip_least = 0.3f;
constexpr float slight_slip_spread = 0.2f;
/// Seconds of trap margin per fall on the step, up to `wariest` falls.
constexpr float margin_per_fall = 0.3f;
constexpr std::uint32_t wariest = 4;
/// Metres ahead at which a walking bot commits to pass a trap, and how much each fall on the step adds.
constexpr float commit_distance = 1.5f;
constexpr float commit_per_fall = 0.4f;
/// Metres: the carrot runs this far ahead of the bot along the step.
constexpr float carrot_lead = 1.0f;
/// A spinning platform's take-off lies at most this far from its node.
constexpr float spin_takeoff = 0.8f;
/// Metres from the goal at which a jump step is done.
constexpr float arrived = 0.8f;
/// Metres from the take-off point: beyond the first it is far; within the second the bot is there; within the third it
/// walks there; within the first it waits at most `wait_to_jump` seconds before jumping from where it stands.
constexpr float takeoff_far = 1.0f;
constexpr float takeoff_there = 0.3f;
constexpr float takeoff_walk = 0.8f;
constexpr float wait_to_jump = 1.2f;
/// Metres from the goal in the air: beyond the first it runs, beyond the second it walks.
constexpr float air_run = 1.2f;
constexpr float air_walk = 0.05f;

// Rolling barrels
constexpr float barrel_against = -0.3f;
constexpr float barrel_escape = 1.5f;
constexpr float barrel_lane_reach = 8.0f;
constexpr float barrel_lane_clear = 1.1f;
constexpr float barrel_lane_side = 1.2f;
constexpr float barrel_committed = -0.2f;
constexpr float barrel_backed_off = -1.25f;
/// Metres per second at which a bot reckons to cross a lane, and the spare seconds it wants.
constexpr float barrel_crossing_speed = 6.5f;
constexpr float barrel_spare = 1.0f;
/// Metres ahead within which a bot jumps over a rolling barrel, and the share of its run speed that it lands on.
constexpr float barrel_jump_near = 3.3f;
constexpr float barrel_jump_far = 4.0f;
constexpr float barrel_landing_share = 0.83f;

float horizontal_dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.z * b.z;
}

Vec3 direction_to(Vec3 from, Vec3 to) {
    return course::horizontal_direction(from, to);
}

bool has_trap(const course::Course& course, std::optional<std::size_t> node, TrapKind kind) {
    return node && std::ranges::any_of(course.traps, [&](const course::CourseTrap& trap) {
               return trap.node == *node && trap.kind == kind;
           });
}

bool has_trap(const course::Course& course, std::optional<std::size_t> node, std::initializer_list<TrapKind> kinds) {
    return std::ranges::any_of(kinds, [&](TrapKind kind) { return has_trap(course, node, kind); });
}

const course::CourseTrap* first_trap(const course::Course& course, std::size_t node) {
    const auto found = std::ranges::find(course.traps, node, &course::CourseTrap::node);
    return found == course.traps.end() ? nullptr : &*found;
}

std::optional<std::size_t> before(std::size_t node) {
    return node == 0 ? std::nullopt : std::optional(node - 1);
}

Vec3 node_position(const course::Course& course, std::size_t node) {
    const course::RouteNode& point = course.route[node];
    return point.position + course.offset_of(point.piece);
}

Vec3 node_takeoff(const course::Course& course, std::size_t node) {
    const course::RouteNode& point = course.route[node];
    return point.takeoff + course.offset_of(point.piece);
}

/// Seconds that the bot reckons to need for the step of `node`.
float crossing_time(const course::Course& course, std::size_t node, Vec3 bot) {
    const course::CourseTrap* trap = first_trap(course, node);
    if (!trap) return 0.0f;
    const float time = horizontal_distance(bot, trap->position) / crossing_speed;
    switch (trap->kind) {
    case TrapKind::Wind:
    case TrapKind::Fire: return gust_crossing;
    case TrapKind::SawPad: return time + saw_pad_extra;
    default: return time;
    }
}

/// Where the bot aims for the next node: where its platform will be when the bot gets there.
Vec3 goal_point(const course::Course& course, std::size_t here, const BotBody& body, float trap_time) {
    if (has_trap(course, here, {TrapKind::Float, TrapKind::Slide})) {
        const course::CourseTrap& trap = *first_trap(course, here);
        const float lead = crossing_time(course, here, body.position());
        const float out = course::platform_extension(course::trap_cycle(trap, trap_time + lead)) * trap.reach;
        const Vec3 stored = course.route[here + 1].position;
        if (trap.kind == TrapKind::Slide) return stored + out * trap.across;
        return stored - Vec3(0.0f, out, 0.0f);
    }
    return node_position(course, here + 1);
}

void draw_step_flaws(Bot& bot, const course::Course& course, std::size_t here, float skill) {
    const float clumsiness = 1.0f - skill;
    const bool steady =
        has_trap(course, before(here),
                 {TrapKind::SawPad, TrapKind::Crumble, TrapKind::Float, TrapKind::Slide, TrapKind::Roll}) ||
        has_trap(course, here, TrapKind::Ice) || course.route[here].walk;
    bot.hesitate = steady ? 0.0f : bot.rng.unit() * hesitate_spread * clumsiness + hesitate_least + hesitate_react;
    bot.aim_error = (bot.rng.unit() - 0.5f) * misaim_spread * clumsiness;
    const float slip_roll = bot.rng.unit();
    const float slip = bot.rng.unit();
    bot.takeoff_slip =
        slip_roll < bad_slip_chance * clumsiness ? slip * bad_slip_spread + bad_slip_least : slip * slight_slip_spread;
}

/// A barrel lane that the bot may have to cross on its walk.
struct Barrel {
    const course::CourseTrap* trap;
    /// Along its lane, the way it rolls, and the end where it stops.
    Vec3 across_lane;
    Vec3 rolls;
    Vec3 stop;
    float phase;
};

Barrel barrel_of(const course::CourseTrap& trap, float trap_time) {
    const Vec3 lane = trap.ahead();
    return {&trap, lane, -lane, trap.position - trap.length * lane, course::trap_cycle(trap, trap_time)};
}

bool walks_all_the_way(const course::Course& course, std::size_t from, std::size_t to) {
    for (std::size_t node = from; node < to; ++node)
        if (!course.route[node].walk) return false;
    return true;
}

std::vector<Barrel> barrels_in_way(const course::Course& course, std::size_t here, Vec3 along, float trap_time) {
    std::vector<Barrel> barrels;
    for (const course::CourseTrap& trap : course.traps) {
        if (trap.kind != TrapKind::Roll || trap.node < here || trap.node > here + 2) continue;
        if (!walks_all_the_way(course, here, trap.node)) continue;
        Barrel barrel = barrel_of(trap, trap_time);
        if (horizontal_dot(barrel.rolls, along) < barrel_against) barrels.push_back(barrel);
    }
    return barrels;
}

bool outside_every_lane(const course::Course& course, Vec3 point, float trap_time) {
    return std::ranges::all_of(course.traps, [&](const course::CourseTrap& trap) {
        if (trap.kind != TrapKind::Roll) return true;
        const Barrel lane = barrel_of(trap, trap_time);
        const float along = horizontal_dot(point - lane.stop, lane.across_lane);
        const float side = std::abs(horizontal_dot(point - lane.stop, trap.across));
        return along < -barrel_lane_clear || along >= 2.0f * trap.length + barrel_lane_clear ||
               side >= barrel_lane_side;
    });
}

/// The last node of the barrel's own piece that the walk reaches.
std::size_t end_of_barrel_walk(const course::Course& course, std::size_t node) {
    const std::size_t piece = course.route[node].piece;
    std::size_t m = node;
    while (course.route[m].walk && m + 1 < course.route.size() && course.route[m + 1].piece == piece)
        ++m;
    return m;
}

/// Whether the bot may go on past the resting barrel; if not, it has been told to back off.
bool pass_resting_barrel(const BotBody& body, const Barrel& barrel, const course::Course& course, float trap_time) {
    const Vec3 escape = barrel.stop + barrel_escape * barrel.rolls;
    const std::size_t m = end_of_barrel_walk(course, barrel.trap->node);
    if (horizontal_distance(node_position(course, m), barrel.stop) >= barrel_lane_reach) return true;
    if (!course::piece_under(course, escape) || !outside_every_lane(course, escape, trap_time)) return true;

    const float a = horizontal_dot(body.position() - barrel.stop, barrel.across_lane);
    const float rest = barrel.phase >= course::roll_share ? (1.0f - barrel.phase) * barrel.trap->period : 0.0f;
    body.bot.dodging = body.bot.dodging && rest > 0.0f && a < 0.0f;
    if (a >= barrel_committed || (2.0f * barrel.trap->length - a) / barrel_crossing_speed + barrel_spare <= rest ||
        body.bot.dodging) {
        if (a < barrel_committed) body.bot.dodging = true;
        return true;
    }
    if (a <= barrel_backed_off)
        body.stand();
    else
        body.steer(barrel.rolls, render::walk_gait);
    return false;
}

void walk_to_carrot(const BotBody& body, Vec3 from, Vec3 goal) {
    const Vec3 step = goal - from;
    const float length = std::max(std::hypot(step.x, step.z), 0.001f);
    const float t = std::clamp(horizontal_dot(body.position() - from, step) / length + carrot_lead, 0.0f, length);
    const Vec3 carrot = from + step * (t / length);
    const Vec3 way = carrot - body.position();
    body.face(way);
    body.steer(way, render::run_gait);
}

struct Step {
    std::size_t here;
    Vec3 from;
    Vec3 takeoff;
    Vec3 goal;
    float crossing;
    float margin;
    std::uint32_t falls;
};

void walk_step(const BotBody& body, const BotView& view, const Step& step) {
    const course::Course& course = view.course;
    const Vec3 along = direction_to(step.from, step.goal);
    const course::CourseTrap* trap = first_trap(course, step.here);
    const float ahead = trap ? horizontal_dot(trap->position - body.position(), along) : 0.0f;
    const std::vector<Barrel> barrels = barrels_in_way(course, step.here, along, view.trap_time);

    if (barrels.empty()) {
        if (ahead > commit_distance + commit_per_fall * static_cast<float>(step.falls) &&
            course::trap_in_way(course, step.here, view.trap_time, step.crossing, step.margin)) {
            body.stand();
            return;
        }
        walk_to_carrot(body, step.from, step.goal);
        return;
    }

    const Barrel& nearest = *std::ranges::min_element(barrels, {}, [](const Barrel& b) { return b.trap->node; });
    if (!pass_resting_barrel(body, nearest, course, view.trap_time)) return;
    for (const Barrel& barrel : barrels) {
        if (barrel.phase >= course::roll_share) continue;
        const Vec3 at = barrel.trap->position + (1.0f - 5.0f * barrel.phase) * barrel.trap->length * barrel.across_lane;
        const float distance = horizontal_dot(at - body.position(), along);
        const Vec3 landing = body.position() + along * (body.unit.speeds[render::run_gait] * barrel_landing_share);
        if (distance >= barrel_jump_near && distance < barrel_jump_far && course::piece_under(course, landing))
            body.unit.jump();
    }
    walk_to_carrot(body, step.from, step.goal);
}

bool crumbled_step(const BotView& view, std::size_t here) {
    if (!view.crumbled) return false;
    for (std::size_t index = 0; index < view.course.traps.size(); ++index) {
        const course::CourseTrap& trap = view.course.traps[index];
        if (trap.node == here && trap.kind == TrapKind::Crumble && view.crumbled(index)) return true;
    }
    return false;
}

void jump_step(const BotBody& body, const BotView& view, const Step& step, bool debug) {
    const course::Course& course = view.course;
    Bot& bot = body.bot;
    if (has_trap(course, before(step.here), TrapKind::Ride) &&
        course::trap_in_way(course, step.here, view.trap_time, step.crossing, step.margin)) {
        body.stand();
        return;
    }
    const Vec3 takeoff = step.takeoff - bot.takeoff_slip * direction_to(step.takeoff, step.goal);
    if (horizontal_distance(body.position(), step.goal) < arrived) {
        body.stand();
        return;
    }
    const Vec3 aim = course::turned(direction_to(body.position(), step.goal), bot.aim_error);
    const float to_takeoff = horizontal_distance(body.position(), takeoff);
    if (to_takeoff >= takeoff_far)
        bot.ready_wait = 0.0f;
    else
        bot.ready_wait += body.dt;
    const bool waited = bot.ready_wait > wait_to_jump;
    const bool passed = horizontal_dot(takeoff - body.position(), step.goal - body.position()) < 0.0f;
    const bool ready = to_takeoff < takeoff_there || passed || waited;
    if (debug && body.racer.is_player && bot.stall_time > 4.0f && bot.log_time == 0.0f) {
        logger.info("stuck detail: here {} goal {} G ({:.2f},{:.2f},{:.2f}) T' ({:.2f},{:.2f},{:.2f}) dT {:.2f} "
                    "dG {:.2f} wait {:.2f} ready {}",
                    step.here, step.here + 1, step.goal.x, step.goal.y, step.goal.z, takeoff.x, takeoff.y, takeoff.z,
                    to_takeoff, horizontal_distance(body.position(), step.goal), bot.ready_wait, ready);
    }
    if (!ready) {
        const Vec3 way = takeoff - body.position();
        body.face(way);
        body.steer_within(way, to_takeoff, to_takeoff > takeoff_walk ? render::run_gait : render::walk_gait);
        return;
    }
    if (course::trap_in_way(course, step.here, view.trap_time, step.crossing, step.margin) ||
        crumbled_step(view, step.here)) {
        body.stand();
        return;
    }
    bot.ready_wait = 0.0f;
    if (debug && body.racer.is_player) {
        const Vec3 p = body.position();
        logger.info("jump {} -> {} at ({:.2f},{:.2f},{:.2f}) T' ({:.2f},{:.2f},{:.2f}) G ({:.2f},{:.2f},{:.2f})",
                    step.here, step.here + 1, p.x, p.y, p.z, takeoff.x, takeoff.y, takeoff.z, step.goal.x, step.goal.y,
                    step.goal.z);
    }
    body.face(aim);
    body.steer(aim, render::run_gait);
    body.unit.jump();
}

/// True when the bot has stood too long at one node, and has jumped to get loose.
bool stalled(const BotBody& body, bool debug) {
    Bot& bot = body.bot;
    const std::size_t key = body.racer.node ? *body.racer.node + 1 : 0;
    if (key != bot.stall_key) {
        bot.stall_key = key;
        bot.stall_height = body.position().y;
        bot.stall_time = 0.0f;
        return false;
    }
    bot.stall_time += body.dt;
    if (bot.stall_time <= stall_limit) return false;
    if (body.racer.is_player && debug) {
        const Vec3 p = body.position();
        logger.warn("STALL: no progress for 8 s at node {} ({:.2f},{:.2f},{:.2f})", body.racer.node.value_or(0), p.x,
                    p.y, p.z);
    }
    bot.stall_time = 0.0f;
    bot.stall_height = body.position().y;
    bot.goal.reset();
    body.unit.jump();
    return true;
}

std::optional<std::size_t> current_node(const BotBody& body, const course::Course& course) {
    const std::size_t cur = body.racer.node.value_or(0);
    std::optional<std::size_t> near;
    if (const auto piece = course::piece_under(course, body.position()))
        near = course::node_near(course, body.position(), *piece, cur);
    const std::optional<std::size_t> ahead = course::advance_node(course, body.position(), cur);
    if (near && ahead) return std::max(*near, *ahead);
    if (near) return near;
    if (ahead) return ahead;
    return body.racer.node;
}

/// Seconds until a unit in the air comes down to `height`; infinite if it never does.
float landing_time(const BotBody& body, float height) {
    const float rise = body.unit.vertical_speed;
    const float square = rise * rise + 2.0f * render::unit_gravity * (body.position().y - height);
    return square < 0.0f ? infinity : (rise + std::sqrt(square)) / render::unit_gravity;
}

} // namespace

void BotBody::face(Vec3 direction) const {
    const Vec3 flat = horizontal(direction);
    if (length_squared(flat) > no_direction) transform.look_to(flat);
}

void BotBody::steer(Vec3 direction, render::Gait gait) const {
    const Vec3 flat = horizontal(direction);
    if (length_squared(flat) < no_direction) {
        stand();
        return;
    }
    unit.steer(normalize(flat), gait);
}

void BotBody::steer_within(Vec3 direction, float reach, render::Gait gait, float landing) const {
    const Vec3 flat = horizontal(direction);
    if (length_squared(flat) < no_direction) {
        stand();
        return;
    }
    const Vec3 way = normalize(flat);
    const float speed = unit.speeds[std::min(gait, render::fast_gait)];
    // The velocity eases towards the wish at `rate`, so over the frame the unit moves with its old velocity for `held`
    // seconds and with the wish for the rest. Once down it walks with the wish at once.
    const float rate = unit.airborne ? unit.air_control : unit.smoothing;
    const float easing = unit.airborne ? std::clamp(landing, 0.0f, dt) : dt;
    const float held = std::isfinite(rate) ? ease_fraction(rate, easing) / rate : 0.0f;
    const float moving = horizontal_dot(unit.airborne ? unit.air_velocity : unit.velocity, way);
    // What the unit stands on, a riding platform above all, carries it on by as much again.
    const float carried = unit.airborne ? 0.0f : horizontal_dot(unit.ground_velocity - unit.velocity, way) * dt;
    const float wished = dt > held ? (reach - carried - moving * held) / (dt - held) : speed;
    // A wish of next to nothing brakes in the air, where standing keeps the flight as it is.
    unit.steer(way * std::clamp(wished / speed, least_share, 1.0f), gait);
}

void BotBody::stand() const {
    if (unit.state != render::UnitState::Inactive) unit.state = render::UnitState::Standing;
}

void note_falls(const BotBody& body, const course::Course& course) {
    Bot& bot = body.bot;
    if (body.racer.falls <= bot.falls_seen) return;
    bot.falls_seen = body.racer.falls;
    if (!bot.step || !first_trap(course, *bot.step)) return;
    const std::uint32_t count = bot.fell_at && bot.fell_at->node == *bot.step ? bot.fell_at->count + 1 : 1;
    bot.fell_at = Bot::Mishap{*bot.step, count};
}

std::optional<Vec3> steer_in_air(const BotBody& body, const course::Course& course) {
    if (!body.bot.goal || *body.bot.goal >= course.route.size()) return std::nullopt;
    Vec3 goal = course.route[*body.bot.goal].position;
    // A pad's throw already lands on the goal; steering, or a rescue cast at a goal that is still above and
    // ahead at the throw, would only carry the racer off its arc.
    if (has_trap(course, body.racer.node, TrapKind::Pad)) {
        body.stand();
        return std::nullopt;
    }
    const float distance = horizontal_distance(body.position(), goal);
    if (distance > air_walk && body.unit.state != render::UnitState::Inactive)
        body.steer_within(goal - body.position(), distance, distance > air_run ? render::run_gait : render::walk_gait,
                          landing_time(body, goal.y));
    return goal;
}

void steer_on_ground(const BotBody& body, const BotView& view) {
    const course::Course& course = view.course;
    const bool debug = env_is_set("HALVORIA_DEBUG");
    Bot& bot = body.bot;
    if (stalled(body, debug)) return;

    if (body.racer.is_player && debug) {
        bot.log_time += body.dt;
        if (bot.log_time > log_interval) {
            bot.log_time = 0.0f;
            const Vec3 p = body.position();
            const auto piece = course::piece_under(course, p);
            logger.info("autopilot: ({:.2f},{:.2f},{:.2f}) airborne {} node {} piece {}", p.x, p.y, p.z,
                        body.unit.airborne, body.racer.node ? std::to_string(*body.racer.node) : "none",
                        piece ? std::to_string(*piece) : "none");
        }
    }
    if (course.route.empty()) return;

    const std::optional<std::size_t> found = current_node(body, course);
    if (!found) {
        const Vec3 way = course.route.front().position - body.position();
        body.face(way);
        body.steer(way, render::run_gait);
        return;
    }
    const std::size_t here = *found;
    if (here + 1 >= course.route.size()) {
        body.stand();
        return;
    }

    const Vec3 from = node_position(course, here);
    Vec3 takeoff = node_takeoff(course, here);
    if (has_trap(course, before(here), TrapKind::Spin)) {
        const Vec3 out = direction_to(from, course.route[here + 1].position);
        takeoff = from + out * std::min(spin_takeoff, horizontal_distance(from, takeoff));
        takeoff.y = from.y;
    }
    if (bot.goal != here + 1) {
        bot.goal = here + 1;
        draw_step_flaws(bot, course, here, body.racer.skill);
    }
    if (bot.hesitate > 0.0f) {
        bot.hesitate -= body.dt;
        body.stand();
        return;
    }

    bot.step = here;
    const std::uint32_t falls = bot.fell_at && bot.fell_at->node == here ? std::min(bot.fell_at->count, wariest) : 0;
    const Step step{.here = here,
                    .from = from,
                    .takeoff = takeoff,
                    .goal = goal_point(course, here, body, view.trap_time),
                    .crossing = crossing_time(course, here, body.position()),
                    .margin = margin_per_fall * static_cast<float>(falls),
                    .falls = falls};
    if (course.route[here].walk)
        walk_step(body, view, step);
    else
        jump_step(body, view, step, debug);
}

} // namespace halvoria::race
