/*
 * Puts recorded runs on the course as figures, moves them by the race clock and places their text
 * tags on the screen. spawn_ghosts clears the earlier figures and makes the player's own and the
 * record's; join_record_ghost adds the record's later if it was not there yet. move_ghosts takes
 * each pose from the samples at the elapsed time, and place_ghost_tags reads the resulting
 * transforms, so tags match the current place only if it runs afterwards. Whether a Ghost has a
 * name tells the two kinds apart throughout.
 */
#include "base/i18n.hpp"
#include "base/online.hpp"
#include "race/boards.hpp"
#include "race/ghost.hpp"
#include "race/heroes.hpp"
#include "race/race_key.hpp"
#include "race/racer_bundles.hpp"
#include "veldra-base/time_text.hpp"
#include "veldra-render/effects/spirit_look.hpp"

#include <cmath>

namespace halvoria::race {
namespace {

constexpr Color own_ghost_colour = Color::srgb(0.45f, 0.72f, 1.0f, 1.0f);
constexpr Color record_ghost_colour = Color::srgb(1.0f, 0.78f, 0.25f, 1.0f);
/// Metres above a ghost's feet where its tag hangs.
constexpr float tag_height = 2.6f;
/// Logical pixels from that point to the tag's top left: the tags are centred, the record's is wider.
constexpr float own_tag_shift = 60.0f;
constexpr float record_tag_shift = 110.0f;
constexpr float tag_rise = 12.0f;
/// Below this squared length a recorded direction means standing.
constexpr float least_direction = 0.000001f;

/// A racer's movement, but it never slips on a ledge or loses control in the air: it only has to look right.
render::Unit ghost_unit() {
    render::Unit unit = racer_unit();
    unit.air_control = infinity;
    unit.probe_height = 1.0f;
    unit.step_height = 0.5f;
    return unit;
}

void spawn_ghost(Commands commands, GhostRun run, std::optional<std::string> name, const render::Install* install) {
    if (run.samples.empty()) return;
    // A run whose first sample comes after time 0 has no pose there, so the ghost starts at that
    // sample. With a first sample at 0.02 s, move_ghosts leaves it there until the clock reaches
    // 0.02.
    const GhostSample start = ghost_pose(run.samples, 0.0f).value_or(run.samples.front());
    const Color colour = name ? record_ghost_colour : own_ghost_colour;
    // Read before the run moves into the ghost: the arguments may be made in any order.
    const Hero& hero = clamped_hero(run.hero);
    commands.spawn(hero_look(hero, install), ghost_unit(), render::Puppet{},
                   Transform{start.position, rotation_y(start.heading), Vec3(1.0f)},
                   Ghost{std::move(run), std::move(name)}, render::SpiritLook{colour});
}

} // namespace

void spawn_ghosts(Commands commands, Query<Entity, With<Ghost>> earlier, const RaceChoice& choice,
                  const RaceRules& rules, const Settings& settings, const editor::EditorRun& run,
                  const render::Install* install, const online::Online* online) {
    // Earlier ghosts go first, so they vanish even where the mode or a start node then allows
    // none.
    for (auto [ghost] : earlier)
        commands.despawn(ghost);
    if (choice.mode == Mode::Wettkampf || rules.start_node) return;
    if (settings.ghost) {
        if (auto own = load_ghost(race_key(choice, run, rules.week)))
            spawn_ghost(commands, std::move(*own), std::nullopt, install);
    }
    if (!online) return;
    if (auto record = profile::fetch_record_ghost(*online, choice, settings, rules.week))
        spawn_ghost(commands, std::move(record->run), std::move(record->holder), install);
}

void join_record_ghost(Commands commands, Query<const Ghost> ghosts, const RaceChoice& choice, const RaceRules& rules,
                       const Settings& settings, online::Online* online, const render::Install* install) {
    if (!online || choice.mode == Mode::Wettkampf || rules.start_node) return;
    // A ghost with a name is the record's, so once it has joined, later calls end here and neither
    // ask nor spawn again.
    for (auto [ghost] : ghosts) {
        if (ghost.name) return;
    }
    // The answer may not be there yet for the next line; a later call then asks and looks again.
    profile::request_record_ghost(*online, choice, settings, rules.week);
    if (auto record = profile::fetch_record_ghost(*online, choice, settings, rules.week))
        spawn_ghost(commands, std::move(record->run), std::move(record->holder), install);
}

void move_ghosts(const RaceClock& clock, Query<const Ghost, Transform, render::Unit> ghosts) {
    for (auto [ghost, place, unit] : ghosts) {
        const auto pose = ghost_pose(ghost.run.samples, clock.elapsed);
        if (!pose) continue;
        place.translation = pose->position;
        place.rotation = rotation_y(pose->heading);
        // An inactive unit is still placed and turned, but keeps its state, which the steering
        // below would overwrite.
        if (unit.state == render::UnitState::Inactive) continue;
        // Landing is the change from airborne to not airborne, so it must be read before the next
        // line replaces the old value.
        if (unit.airborne && !pose->airborne) unit.landed = true;
        unit.airborne = pose->airborne;
        unit.jumping = pose->jumping;
        unit.air_time = pose->air_time;
        // The smallest nonzero direction byte of a board run gives 1/127, squared about 0.00006,
        // which is above the limit and still counts as moving.
        if (length_squared(pose->direction) >= least_direction)
            unit.steer(pose->direction, pose->run ? render::run_gait : render::walk_gait);
        else
            unit.state = render::UnitState::Standing;
    }
}

void place_ghost_tags(const UiScale* scale,
                      Query<const Camera, const GlobalTransform, With<render::OrbitCamera>> cameras,
                      Query<const Ghost, const Transform> ghosts,
                      Query<const GhostTag, Mut<Style>, Mut<Visibility>, Mut<Text>> tags) {
    const auto viewer = cameras.single();
    if (!viewer) return;
    auto [camera, eye] = *viewer;
    const float factor = scale ? scale->factor : 1.0f;
    for (auto [tag, style, visibility, text] : tags) {
        const Ghost* shown = nullptr;
        const Transform* where = nullptr;
        for (auto [ghost, place] : ghosts) {
            if (ghost.name.has_value() != tag.world) continue;
            shown = &ghost;
            where = &place;
            break;
        }
        const auto seen =
            shown ? camera.world_to_viewport(eye, where->translation + Vec3(0.0f, tag_height, 0.0f)) : std::nullopt;
        if (!seen) {
            visibility.set(Visibility::Hidden);
            continue;
        }
        visibility.set(Visibility::Inherited);
        Style placed = *style;
        // With a factor of 2, a point at 800, 300 puts the own tag at left 800 / 2 - 60 = 340 and
        // top 300 / 2 - 12 = 138.
        placed.left = seen->x / factor - (tag.world ? record_tag_shift : own_tag_shift);
        placed.top = seen->y / factor - tag_rise;
        style.set(placed);
        const std::string time = race_time_text(shown->run.time);
        // The name is present here, since a world tag is matched only with a ghost that has one.
        std::string wanted = tag.world ? translate("race-world-ghost-tag", {{"name", *shown->name}, {"time", time}})
                                       : translate("race-ghost-tag", {{"time", time}});
        if (text->value != wanted) text.edit().value = std::move(wanted);
    }
}

} // namespace halvoria::race
