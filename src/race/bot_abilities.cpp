/*
 * Decides when a bot pushes, attacks, rescues itself or places a circle. Nothing is carried out
 * here: the functions turn the body and write the wanted slot, with any target or spot, into the
 * kit's intent. Most decisions need a ready cooldown and then a random roll. Chances given per
 * second are multiplied by the time step, so bots act about equally often at any frame rate.
 */
#include "race/bot_abilities.hpp"

#include "veldra-base/environment.hpp"

#include <cmath>
#include <utility>

namespace halvoria::race {
namespace {

constexpr std::size_t basic_slot = std::to_underlying(combat::Slot::Basic);
constexpr std::size_t attack_slot = std::to_underlying(combat::Slot::Attack);
constexpr std::size_t rescue_slot = std::to_underlying(combat::Slot::Rescue);

/// Seconds of race time in which nobody is pushed or attacked.
constexpr float truce = 10.0f;
/// Metres: a rival this near, and nearer than this in height, crowds a bot.
constexpr float crowding_distance = 2.4f;
constexpr float crowding_height = 1.2f;
/// Chances per second, on the skill and the aggression.
constexpr float push_rate = 0.25f;
constexpr float attack_rate = 0.12f;
// At skill 0.5 and 60 frames a second, a frame's chance is 0.5 * 4 / 60, about 0.033.
constexpr float slow_fall_rate = 4.0f;
/// A pull goes for a rival at least this many metres higher.
constexpr float pull_rise = 1.0f;
/// Metres below and beside the goal from which a falling bot tries a rescue.
constexpr float rescue_drop = 1.5f;
constexpr float rescue_aside = 0.8f;
/// Metres above and beside the goal from which a bot glides.
constexpr float glide_height = 0.3f;
constexpr float glide_aside = 2.0f;
/// A new circle once this many nodes past the old one.
constexpr std::size_t circle_spacing = 10;

// Gives null when no rival qualifies, and the earlier of two equally near ones. The result points
// into the span and is valid only as long as that is.
const Rival* nearest(std::span<const Rival> rivals, Vec3 from, auto&& qualifies) {
    const Rival* best = nullptr;
    float best_distance = 0.0f;
    for (const Rival& rival : rivals) {
        const float d = distance(rival.position, from);
        if (!qualifies(rival, d)) continue;
        if (!best || d < best_distance) {
            best = &rival;
            best_distance = d;
        }
    }
    return best;
}

void want(const BotKit& kit, std::uint8_t slot) {
    // The intent holds one slot, so a later call in the same frame replaces an earlier one.
    kit.intent.slot = slot;
}

void attack(const BotBody& body, const BotKit& kit, std::span<const Rival> rivals) {
    const combat::AbilityDef* ability = kit.ability(attack_slot);
    if (!ability) return;
    const Vec3 self = body.position();
    const std::size_t best = body.racer.best;
    // A share below one leaves a margin: with a range of 10 metres and 0.8, the bot waits until a
    // rival is nearer than 8.
    const auto within = [](float share, float range) {
        return [=](const Rival&, float d) { return d < share * range; };
    };
    // Picks the rule by the type of the effect. A type without a branch compiles and does nothing,
    // so a new attack effect needs a branch here before bots use it.
    std::visit(
        [&]<class E>(const E& effect) {
            if constexpr (std::is_same_v<E, combat::effect::Blast>) {
                if (const Rival* rival = nearest(rivals, self, within(0.8f, effect.range))) {
                    // A blast without a cone needs no turn, so the bot keeps its direction.
                    if (effect.cone > 0.0f) body.face(rival->position - self);
                    want(kit, attack_slot);
                }
            } else if constexpr (std::is_same_v<E, combat::effect::Pull>) {
                // The rival has to be ahead by `best` as well as higher up.
                const Rival* rival = nearest(rivals, self, [&](const Rival& r, float d) {
                    return r.best > best && r.position.y > self.y + pull_rise && d < 0.9f * effect.range;
                });
                if (rival) {
                    body.face(rival->position - self);
                    want(kit, attack_slot);
                }
            } else if constexpr (std::is_same_v<E, combat::effect::Bolt> ||
                                 std::is_same_v<E, combat::effect::Polymorph>) {
                const Rival* rival = nearest(
                    rivals, self, [&](const Rival& r, float d) { return r.best > best && d < 0.9f * effect.range; });
                if (rival) {
                    body.face(rival->position - self);
                    // These effects are given the rival's entity as well as the direction.
                    kit.intent.target = rival->entity;
                    want(kit, attack_slot);
                }
            } else if constexpr (std::is_same_v<E, combat::effect::Stun>) {
                // Only needs someone near enough; neither the direction nor a target is set.
                if (nearest(rivals, self, within(0.75f, effect.range))) want(kit, attack_slot);
            } else if constexpr (std::is_same_v<E, combat::effect::Root>) {
                if (nearest(rivals, self, within(0.7f, effect.range))) want(kit, attack_slot);
            }
        },
        ability->effect);
}

} // namespace

bool is_peaceful(const Bot& bot, float aggression) {
    // A set variable makes all bots peaceful, whatever its value; an aggression of zero does the
    // same.
    return bot.peaceful || aggression <= 0.0f || env_is_set("HALVORIA_PEACE");
}

void push_and_attack(const BotBody& body, const BotKit& kit, std::span<const Rival> rivals) {
    const Vec3 self = body.position();
    const bool peaceful = is_peaceful(body.bot, kit.aggression);
    // At exactly 10 seconds the truce still holds, here and in the attack check below.
    if (kit.elapsed > truce) {
        // Rivals behind the bot by `best` are left alone, however close they are.
        const Rival* crowding = nearest(rivals, self, [&](const Rival& r, float d) {
            return r.best >= body.racer.best && d < crowding_distance &&
                   std::abs(r.position.y - self.y) < crowding_height;
        });
        // The roll comes last, so a random number is drawn only when a push is possible. With
        // skill 0.8, aggression 1 and 60 frames a second the chance is 0.8 * 0.25 / 60, about
        // 0.0033 a frame.
        if (crowding && !peaceful && kit.cooldowns.ready(basic_slot) &&
            body.bot.rng.unit() < body.racer.skill * body.dt * push_rate * kit.aggression) {
            body.face(crowding->position - self);
            want(kit, basic_slot);
        }
    }
    if (peaceful || kit.elapsed <= truce || !kit.cooldowns.ready(attack_slot)) return;
    // Runs after the push, so an attack chosen in the same frame takes its place. The roll comes
    // before the search for a target, so a lucky roll with nobody in range leads to nothing.
    if (body.bot.rng.unit() < kit.aggression * attack_rate * body.dt) attack(body, kit, rivals);
}

void rescue_in_air(const BotBody& body, const BotKit& kit, Vec3 goal, Vec3& facing) {
    const Vec3 self = body.position();
    const float aside = horizontal_distance(self, goal);
    const combat::AbilityDef* ability = kit.ability(rescue_slot);
    // At least 1.5 metres too low and still 0.8 to the side, the bot is about to miss its goal.
    // The glide check further down needs it above the goal, so the two never apply in one call.
    if (self.y < goal.y - rescue_drop && aside > rescue_aside && kit.cooldowns.ready(rescue_slot) &&
        !body.bot.rescue_tried) {
        // Set before the roll, so a failed roll uses up the try as well. Otherwise a new roll in
        // each frame would let nearly every bot succeed in the end.
        body.bot.rescue_tried = true;
        if (body.bot.rng.unit() < body.racer.skill && ability) {
            // Keeps the old direction when there is no horizontal one to the goal. The caller sees
            // the change, as `facing` is a reference.
            facing = normalize_or(horizontal(goal - self), facing);
            if (std::holds_alternative<combat::effect::Circle>(ability->effect)) {
                if (kit.buffs.circle) {
                    // False asks for the use of the circle that is already there; place_circle
                    // sets it to true to put down a new one.
                    kit.intent.new_circle = false;
                    want(kit, rescue_slot);
                }
            } else if (const auto* grapple = std::get_if<combat::effect::Grapple>(&ability->effect)) {
                // Out of reach nothing is triggered, yet the try is spent.
                if (distance(self, goal) < grapple->range) {
                    kit.intent.spot = goal;
                    want(kit, rescue_slot);
                }
            } else if (const auto* launch = std::get_if<combat::effect::Launch>(&ability->effect)) {
                // A launch with a negative forward value throws the bot backwards, so it turns its
                // back to the goal.
                if (launch->forward < 0.0f) facing = -facing;
                body.face(facing);
                want(kit, rescue_slot);
            }
        }
    }
    // The ability is tested for null before its effect is read, and the roll is made last.
    if (self.y > goal.y + glide_height && aside > glide_aside && kit.cooldowns.ready(rescue_slot) && ability &&
        std::holds_alternative<combat::effect::SlowFall>(ability->effect) &&
        body.bot.rng.unit() < body.racer.skill * body.dt * slow_fall_rate)
        want(kit, rescue_slot);
}

void place_circle(const BotBody& body, const BotKit& kit) {
    const combat::AbilityDef* ability = kit.ability(rescue_slot);
    if (!ability || !std::holds_alternative<combat::effect::Circle>(ability->effect)) return;
    // The node is optional and is read just below, so a bot without one stops here.
    if (!kit.cooldowns.ready(rescue_slot) || !body.racer.node) return;
    const std::size_t n = *body.racer.node;
    const auto& circle = kit.buffs.circle;
    // Without a circle any node but 0 will do. A circle that has no node is replaced from node 11
    // on, and one at node 12 from node 23 on.
    const bool wanted = (!circle && n != 0) || (circle && !circle->node && n > circle_spacing) ||
                        (circle && circle->node && n > *circle->node + circle_spacing);
    if (!wanted) return;
    // Tells the rescue slot to put down a new circle; rescue_in_air clears the flag when it wants
    // the old one.
    kit.intent.new_circle = true;
    want(kit, rescue_slot);
}

} // namespace halvoria::race
