/*
 * Works out who takes part in a filmed take and where on the route they stand. slot_mode turns a
 * clip slot into a mode, take_start_node picks a route node for that mode, and take_cast places
 * the racers just behind that node. cast_loadout then turns a bot's ability ids into list indices.
 * The functions share no state and pass everything through arguments and results.
 */
#include "showcase/film_cast.hpp"

#include "combat/ability.hpp"
#include "combat/loadout.hpp"
#include "course/course.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace halvoria {
namespace {

constexpr std::array<std::string_view, 6> bot_names{"Arnik", "Belka", "Corvin", "Dala", "Emrik", "Fenja"};
constexpr std::array<std::string_view, 6> bot_attacks{"feuerball", "verwandlung", "gewitter",
                                                      "fussfeger", "todesgriff",  "frostblitz"};
constexpr std::array<std::string_view, 3> bot_rescues{"raketensprung", "greifhaken", "rueckruf"};
constexpr std::size_t hero_table_size = 29;
/// The lowest node at which a take may start, so that the pack has room behind it.
constexpr std::size_t lowest_start = 6;
/// Nodes between a take's start and the summit, at the least.
constexpr std::size_t summit_room = 4;
/// The endless climb is filmed from this section on, a few nodes before it begins.
constexpr std::size_t endless_section = 10;
constexpr std::size_t endless_lead_in = 4;

// Stops at zero, because an unsigned difference below it would wrap round to a huge node: below(2,
// 3) is 0.
std::size_t below(std::size_t node, std::size_t by) {
    return node > by ? node - by : 0;
}

} // namespace

Mode slot_mode(std::size_t slot) {
    static constexpr std::array modes{Mode::Wettkampf, Mode::Endlos, Mode::Solo};
    // A slot past the last entry makes at() throw std::out_of_range.
    return modes.at(slot);
}

std::size_t take_start_node(const course::Course& course, Mode mode) {
    const std::size_t n = course.route.size();
    const std::size_t highest = below(n, summit_room);
    // The upper bound is applied last, so it wins on a short route. With 40 nodes a base of 4 is
    // raised to 6; with 10 nodes both bounds are 6.
    const auto clamped = [&](std::size_t base) { return std::min(std::max(base, lowest_start), highest); };
    switch (mode) {
    case Mode::Endlos: {
        // The size test guards the index. If section 10 starts at node 80 the base is 76; a course
        // without that section uses the middle of its route.
        const std::size_t base = course.section_starts.size() > endless_section
                                     ? below(course.section_starts[endless_section], endless_lead_in)
                                     : n / 2;
        return clamped(base);
    }
    // Only the upper bound applies here: 10 nodes give a start of 4, which still leaves the two
    // nodes that take_cast steps back in this mode.
    case Mode::Solo: return std::min(highest, static_cast<std::size_t>(std::floor(static_cast<double>(n) * 0.45)));
    default: return clamped(static_cast<std::size_t>(std::floor(static_cast<double>(n) * 0.12)));
    }
}

std::vector<CastMember> take_cast(Mode mode, std::size_t start, std::size_t player_hero) {
    std::vector<CastMember> cast;
    switch (mode) {
    case Mode::Endlos:
        cast.push_back({.node = below(start, 1), .name = "Du", .rating = 2500, .hero = player_hero});
        break;
    case Mode::Solo:
        cast.push_back({.node = below(start, 2), .name = "Du", .rating = 2400, .hero = player_hero});
        // The ghost stands one node ahead of the player: a start of 45 puts the player on 43 and
        // the ghost on 44.
        cast.push_back(
            {.node = below(start, 1), .name = "Geist", .rating = 2500, .hero = player_hero, .index = 1, .ghost = true});
        break;
    default:
        // Bots stand two to a node: with a start of 12 the six are on 9, 9, 10, 10, 11 and 11.
        // Their ratings rise from 1700 to 2355, and their heroes are 3, 8, 13, 18, 23 and 28.
        for (std::uint32_t i = 0; i < bot_names.size(); ++i)
            cast.push_back({.node = below(start, 3) + i / 2,
                            .name = std::string(bot_names[i]),
                            .rating = static_cast<std::int32_t>(1700 + (131 * i) % 700),
                            .hero = (5 * i + 3) % hero_table_size,
                            .index = i,
                            .backdrop = true,
                            .attack = bot_attacks[i % bot_attacks.size()],
                            .rescue = bot_rescues[i % bot_rescues.size()]});
    }
    return cast;
}

std::optional<std::size_t> find_ability(const combat::AbilityList& abilities, std::string_view id) {
    for (std::size_t i = 0; i < abilities.list.size(); ++i)
        if (abilities.list[i].id == id) return i;
    return std::nullopt;
}

std::optional<combat::Loadout> cast_loadout(const combat::AbilityList& abilities, const CastMember& member) {
    std::array<std::size_t, 4> firsts{};
    for (std::size_t slot = 0; slot < firsts.size(); ++slot) {
        const auto in_slot = abilities_in_slot(abilities, static_cast<std::uint8_t>(slot));
        // An empty slot ends the search even for the last two, whose first abilities are not used
        // in the loadout below.
        if (in_slot.empty()) return std::nullopt;
        firsts[slot] = in_slot.front();
    }
    const auto attack = find_ability(abilities, member.attack);
    const auto rescue = find_ability(abilities, member.rescue);
    if (!attack || !rescue) return std::nullopt;
    combat::Loadout loadout;
    // The attack and rescue are positions in this list, so the loadout must be used with the same
    // list.
    loadout.slots = {firsts[0], firsts[1], *attack, *rescue};
    return loadout;
}

} // namespace halvoria
