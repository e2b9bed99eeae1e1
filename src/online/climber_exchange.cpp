/*
 * Converts between climbers and the records that the games of a group race exchange. Own climbers
 * become states, bot entries and notes; answers and bot lists from other games become notes and
 * seats, with names cut, hero numbers wrapped and answers with non-finite heights or finishes left
 * out. A missing finish is an empty optional in the messages and -1 in a note. The functions keep
 * no state between calls, so their order does not matter.
 */
#include "online/climber_exchange.hpp"

#include "base/race_choice.hpp"
#include "base/racer.hpp"
#include "veldra-base/text.hpp"
#include "veldra-engine/scene/transform.hpp"
#include "veldra-render/actors/units/unit.hpp"

#include <algorithm>
#include <cmath>

namespace halvoria::online {
namespace {

/// The horizontal direction in which the unit walks: along its direction, or from where it is to its next waypoint.
Vec2 walking_direction(const render::Unit& unit, Vec3 position) {
    // Stays zero in every other state, which gives the zero direction at the end.
    Vec3 along{0.0f};
    if (unit.state == render::UnitState::Walking) {
        along = unit.direction;
    } else if (unit.state == render::UnitState::GoTo) {
        // Without waypoints left, the unit heads for the target itself.
        const Vec3 next = unit.path.empty() ? unit.target : unit.path.front();
        along = next - position;
    }
    const Vec2 flat(along.x, along.z);
    // For (3, 4) the length is 5 and the inverse 0.2, which gives (0.6, 0.8). A zero length gives
    // infinity, and a length that overflows gives 0; the check below turns both, and NaN, into no
    // direction.
    const float inverse = 1.0f / std::sqrt(flat.x * flat.x + flat.y * flat.y);
    if (!std::isfinite(inverse) || inverse <= 0.0f) return Vec2(0.0f);
    return Vec2(thousandths(flat.x * inverse), thousandths(flat.y * inverse));
}

std::uint8_t motion_flags(const render::Unit& unit) {
    const bool walks = unit.state == render::UnitState::Walking || unit.state == render::UnitState::GoTo;
    // The gait has only the lowest bit, so it is capped at 1 and a higher one cannot spill into
    // the airborne bit. A walking unit of gait 2 that is airborne and jumping gives 1 + 2 + 4 = 7.
    std::uint8_t flags = walks ? static_cast<std::uint8_t>(std::min<render::Gait>(unit.gait, 1)) : 0;
    if (unit.airborne) flags |= 2;
    if (unit.jumping) flags |= 4;
    return flags;
}

std::string received_name(std::string_view name) {
    return std::string(first_bytes(name, received_name_bytes));
}

} // namespace

float thousandths(float value) {
    // 1.23456 is scaled to 1234.56, rounded to 1235 and returned as 1.235. NaN and infinity come
    // out as they went in.
    return std::round(value * 1000.0f) / 1000.0f;
}

ClimberState climber_state(const OwnClimber& climber) {
    const Vec3 position = climber.transform.translation;
    // Position, yaw, direction, air time and height are rounded; best and fin go out as they are.
    return {.i = climber.index,
            .p = Vec3(thousandths(position.x), thousandths(position.y), thousandths(position.z)),
            .yaw = thousandths(climber.transform.yaw()),
            .d = walking_direction(climber.unit, position),
            .f = motion_flags(climber.unit),
            .air = thousandths(climber.unit.air_time),
            .best = climber.racer.best,
            .fin = climber.racer.summit,
            .falls = climber.racer.falls,
            .h = thousandths(climber.racer.height),
            .ride = climber.racer.riding};
}

std::vector<ClimberState> local_climber_states(std::span<const OwnClimber> climbers) {
    std::vector<ClimberState> states;
    states.reserve(climbers.size());
    for (const OwnClimber& climber : climbers)
        states.push_back(climber_state(climber));
    return states;
}

std::vector<BotEntry> local_bot_list(std::span<const OwnClimber> climbers) {
    // Pointers are sorted instead of the climbers, because OwnClimber holds references and cannot
    // be assigned. They point into the caller's span and are not kept after the call.
    std::vector<const OwnClimber*> bots;
    for (const OwnClimber& climber : climbers) {
        if (climber.index != 0) bots.push_back(&climber);
    }
    std::ranges::stable_sort(bots, std::less{}, &OwnClimber::index);
    std::vector<BotEntry> list;
    list.reserve(bots.size());
    for (const OwnClimber* bot : bots)
        list.push_back({.name = bot->racer.name, .hero = bot->hero});
    return list;
}

std::vector<ClimberNote> climber_notes(std::span<const OwnClimber> climbers) {
    std::vector<ClimberNote> notes;
    notes.reserve(climbers.size());
    for (const OwnClimber& climber : climbers) {
        // The height stays unrounded here, unlike in the messages.
        notes.push_back({.index = climber.index,
                         .best = climber.racer.best,
                         .falls = climber.racer.falls,
                         .finish = climber.racer.summit.value_or(-1.0f),
                         .height = climber.racer.height,
                         .name = climber.racer.name});
    }
    return notes;
}

std::vector<WasAt> was_at_for(PlayerId asker, std::span<const SeenClimber> climbers) {
    std::vector<WasAt> answers;
    for (const SeenClimber& climber : climbers) {
        if (climber.remote.from != asker || !climber.remote.target) continue;
        // The number sent is the climber's index in the asker's own game, so that the asker can
        // match the answer to its climbers.
        answers.push_back({.i = climber.remote.bot,
                           .best = climber.racer.best,
                           .falls = climber.racer.falls,
                           .fin = climber.racer.summit,
                           .h = thousandths(climber.racer.height),
                           .name = climber.racer.name});
    }
    return answers;
}

std::vector<ClimberNote> notes_from_was_at(const std::vector<WasAt>& answers) {
    std::vector<ClimberNote> notes;
    for (const WasAt& was : answers) {
        // A missing finish is allowed, but one that is present must be finite. A bad entry is
        // dropped whole and the others still count.
        if (!std::isfinite(was.h) || (was.fin && !std::isfinite(*was.fin))) continue;
        notes.push_back({.index = was.i,
                         .best = was.best,
                         .falls = was.falls,
                         .finish = was.fin.value_or(-1.0f),
                         .height = was.h,
                         .name = received_name(was.name)});
    }
    return notes;
}

std::vector<BotSeat> bots_from_list(const std::vector<BotEntry>& bots) {
    std::vector<BotSeat> seats;
    for (const BotEntry& bot : bots) {
        // Entries beyond the limit are ignored, and the first ones keep their order.
        if (seats.size() == most_group_bots) break;
        // The remainder keeps the hero within the table: with 8 heroes, for example, number 10
        // becomes 2.
        seats.push_back({.name = received_name(bot.name), .hero = static_cast<std::size_t>(bot.hero % hero_count)});
    }
    return seats;
}

} // namespace halvoria::online
