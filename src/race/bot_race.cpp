/*
 * Runs one frame of bot control: it gathers where all racers are, then takes each bot through fall
 * bookkeeping, abilities and movement. Airborne and grounded bots take separate branches, linked
 * by state kept in `Bot`: the goal chosen on the ground is the one steered to in flight.
 */
#include "base/race_clock.hpp"
#include "combat/traps.hpp"
#include "race/bot_abilities.hpp"
#include "race/race_systems.hpp"

namespace halvoria::race {

void move_racers(Query<Entity, Bot, const Racer, const combat::Loadout, const combat::Cooldowns, const combat::Buffs,
                       render::Unit, Transform, combat::Intent>
                     bots,
                 Query<Entity, const Racer, const Transform, Without<Bot>> others, const course::Course& course,
                 const combat::AbilityList* abilities, const Aggression& aggression, const RaceClock& clock,
                 const GameClock& time, const combat::TrapTime* trap_time, const combat::Crumbles* crumbles) {
    const float dt = time.delta();
    // A frame without elapsed time leaves units, timers and intents untouched.
    if (dt <= 0.0f) return;
    std::vector<Rival> everyone;
    for (auto [entity, bot, racer, loadout, cooldowns, buffs, unit, transform, intent] : bots)
        everyone.push_back({entity, transform.translation, racer.best});
    for (auto [entity, racer, transform] : others)
        everyone.push_back({entity, transform.translation, racer.best});

    // `BotKit` holds a reference, so the fallback list has to outlive the loop body.
    static const combat::AbilityList none;
    const BotView view{
        .course = course,
        .trap_time = trap_time ? trap_time->seconds : clock.elapsed,
        .crumbled = [crumbles](std::size_t trap) { return crumbles && crumbles->platforms.contains(trap); }};
    for (auto [entity, bot, racer, loadout, cooldowns, buffs, unit, transform, intent] : bots) {
        const BotBody body{entity, bot, racer, unit, transform, dt};
        if (racer.summit) {
            // A finisher still in flight comes down first.
            if (!unit.airborne) body.stand();
            continue;
        }
        // Runs before steering, while `bot.step` still names the step the bot fell on; ground
        // steering overwrites it.
        note_falls(body, course);

        std::vector<Rival> rivals;
        for (const Rival& rival : everyone)
            if (rival.entity != entity) rivals.push_back(rival);
        const BotKit kit{.abilities = abilities ? *abilities : none,
                         .loadout = loadout,
                         .cooldowns = cooldowns,
                         .buffs = buffs,
                         .intent = intent,
                         .aggression = aggression.value,
                         .elapsed = clock.elapsed};
        // Zero if the bot looks straight up or down.
        Vec3 facing = normalize_or(horizontal(transform.rotation * Vec3(0.0f, 0.0f, -1.0f)), Vec3(0.0f));
        push_and_attack(body, kit, rivals);

        if (unit.airborne) {
            // No goal, or a pad's throw, yields no value and so no rescue.
            if (const std::optional<Vec3> goal = steer_in_air(body, course)) rescue_in_air(body, kit, *goal, facing);
            continue;
        }
        // Touching ground allows a rescue in the next flight.
        bot.rescue_tried = false;
        place_circle(body, kit);
        steer_on_ground(body, view);
    }
}

} // namespace halvoria::race
