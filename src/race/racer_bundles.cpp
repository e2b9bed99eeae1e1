/*
 * Turns the specs of the player, a bot or a remote racer into entities. The three spawn functions
 * share hero_look, racer_unit and new_racer, and differ in what drives the entity: the player's
 * awaits control, a bot carries its own random stream, and a remote racer is a puppet tagged with
 * the member that simulates it. Nothing is kept here between calls.
 */
#include "race/racer_bundles.hpp"

#include "base/i18n.hpp"
#include "base/net_race.hpp"
#include "base/racer.hpp"
#include "base/ranks.hpp"
#include "combat/ability.hpp"
#include "combat/loadout.hpp"
#include "veldra-data/game_data.hpp"
#include "veldra-render/actors/units/player_control.hpp"
#include "veldra-render/models/install.hpp"

#include <algorithm>

namespace halvoria::race {
namespace {

/// Metres walked per footstep sound.
constexpr float racer_stride = 1.6f;

/// Bots rated this much or less play as badly as bots do, and this much or more as well as they do.
constexpr float weakest_rating = 1000.0f;
constexpr float rating_span = 1700.0f;
constexpr float lowest_skill = 0.25f;
constexpr float highest_skill = 0.97f;
/// Seconds: a new bot stands this long at least, and up to a second more, before it sets off.
constexpr float first_hesitation = 0.3f;

render::Footsteps racer_footsteps() {
    return {.sound_files = {footstep_files.begin(), footstep_files.end()}, .stride = racer_stride};
}

Racer new_racer(std::string name, std::int32_t rating, const Hero& look) {
    return {.name = std::move(name), .rating = rating, .mount = look.mount()};
}

// Draws one ability for each slot that has choices. The generator is taken by reference, so the
// caller's stream moves on by these draws.
combat::Loadout bot_loadout(const combat::AbilityList& abilities, Xorshift32& random) {
    combat::Loadout loadout;
    for (std::size_t slot = 0; slot < slot_count; ++slot) {
        const std::vector<std::size_t> choices = abilities_in_slot(abilities, static_cast<std::uint8_t>(slot));
        // A slot without choices keeps the loadout's initial value, as there is no element to
        // index.
        if (!choices.empty()) loadout.slots[slot] = choices[random.index(choices.size())];
    }
    return loadout;
}

} // namespace

render::ModelRequest hero_look(const Hero& hero, const render::Install* install) {
    if (hero.is_creature()) return render::ModelRequest::creature(hero.display);
    render::CharacterLook look{.race = hero.race, .sex = hero.sex};
    for (const std::uint32_t item : hero.items) {
        // Without game data the loop ends at the first item, and the character is requested with
        // no items.
        if (!install || !install->data) break;
        if (const auto worn = install->data->item_appearance(item))
            look.items.emplace_back(worn->slot, worn->display_id);
    }
    return render::ModelRequest::character(std::move(look));
}

render::Unit racer_unit() {
    render::Unit unit;
    unit.speeds = {2.5f, 7.0f, 21.0f};
    unit.back_speed = 4.5f;
    unit.turn_rate = tau;
    unit.jump_speed = 7.96f;
    unit.smoothing = infinity;
    unit.air_control = 2.5f;
    unit.probe_height = 0.55f;
    unit.step_height = 0.62f;
    unit.height = 1.8f;
    unit.max_fall_speed = infinity;
    return unit;
}

// A straight line cut off at both ends: 1850 gives (1850 - 1000) / 1700 = 0.5, while ratings up to
// 1425 stay at 0.25 and those from 2649 at 0.97.
float skill_of(std::int32_t rating) {
    return std::min(std::max((static_cast<float>(rating) - weakest_rating) / rating_span, lowest_skill), highest_skill);
}

Entity new_player_racer(Commands commands, const render::Install* install, Transform place, const PlayerSpec& spec) {
    Racer racer = new_racer(translate(player_name_key), spec.rating, wrapped_hero(spec.hero));
    racer.is_player = true;
    // Has to come before the racer is moved into the spawn call.
    if (spec.start_node) racer.set_progress(*spec.start_node);
    return commands
        .spawn(hero_look(clamped_hero(spec.hero), install), racer_unit(), render::FollowGround{}, racer_footsteps(),
               place, std::move(racer), PlayerRacer{}, render::AwaitsControl{}, combat::Loadout{spec.loadout},
               combat::Cooldowns{}, combat::Buffs{}, combat::Intent{})
        .id();
}

Entity new_bot_racer(Commands commands, const render::Install* install, const combat::AbilityList& abilities,
                     Transform place, BotSpec spec) {
    // A xorshift generator at zero stays there, so the lowest bit is set. Seeds 6 and 7 therefore
    // make the same bot draws.
    Xorshift32 random{spec.seed | 1};
    Bot bot{.hesitate = random.unit() + first_hesitation};
    const combat::Loadout loadout = bot_loadout(abilities, random);
    // Copied after the hesitation and loadout were drawn, so the bot's later choices go on from
    // there and don't repeat those numbers.
    bot.rng = random;

    const Hero& hero = wrapped_hero(spec.hero);
    // Only the name is moved out of the spec; its rating and hero are still read below.
    Racer racer = new_racer(std::move(spec.name), spec.rating, hero);
    racer.skill = skill_of(spec.rating);
    return commands
        .spawn(hero_look(hero, install), racer_unit(), render::FollowGround{}, racer_footsteps(), place,
               std::move(racer), HeroOf{spec.hero}, bot, loadout, combat::Cooldowns{}, combat::Buffs{},
               combat::Intent{})
        .id();
}

// RemoteSpec carries no rating, so the racer gets the start rating.
Entity racer_bundle(Commands commands, const render::Install* install, Transform place, RemoteSpec spec) {
    const Hero& hero = wrapped_hero(spec.hero);
    return commands
        .spawn(hero_look(hero, install), racer_unit(), render::Puppet{}, place,
               new_racer(std::move(spec.name), profile::start_rating, hero), combat::Loadout{}, combat::Cooldowns{},
               combat::Buffs{}, combat::Intent{}, online::RemoteRacer{.from = spec.member, .bot = spec.number})
        .id();
}

} // namespace halvoria::race
