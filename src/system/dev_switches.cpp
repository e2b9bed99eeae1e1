/*
 * Turns environment variables into aids for testing. Apart from the phase log, each system looks
 * up its variable whenever it runs and does nothing while it is unset. What must outlast a frame,
 * such as a tally or a done flag, sits in that system's own Local, so the systems share no state
 * here. The teleport and probe systems leave parsing and measuring to two functions that keep no
 * state.
 */
#include "system/dev_switches.hpp"

#include "base/race_clock.hpp"
#include "course/site.hpp"
#include "shell/start_choice.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/text.hpp"
#include "veldra-base/value_text.hpp"
#include "veldra-engine/render/status.hpp"
#include "veldra-engine/ui/style.hpp"

#include <cmath>

namespace halvoria {
namespace {

constexpr Logger logger{"halvoria::dev"};

/// The floors are looked for from this far above the site's water down to this far below it.
constexpr float probe_above = 150.0f;
constexpr float probe_below = 50.0f;
constexpr std::size_t probe_directions = 16;

/// A teleported racer is set down this much above the node, so that it lands on it.
constexpr float teleport_lift = 0.1f;

} // namespace

void log_phase(Ref<State<Phase>> phase) {
    if (phase.is_changed()) logger.info("phase: {}", enum_name(phase->get()));
}

// Runs on every update, so interface roots that appear later are hidden as well. Only styled
// entities without a parent are touched.
void clean_screen(Query<Mut<Visibility>, With<Style>, Without<ChildOf>> roots) {
    if (!env_is_set("HALVORIA_CLEAN")) return;
    for (auto [visibility] : roots)
        visibility.set(Visibility::Hidden);
}

void log_frames(const RealClock& clock, Ref<State<Phase>> phase, const race::RaceClock* race, const RenderStats* render,
                Local<FrameTally> tally) {
    if (!env_is_set("HALVORIA_FRAMES")) return;
    const float dt = clock.delta();
    // The frame that brings a new phase sets this to 0 without adding its own length, so a slow
    // frame at the change itself is logged at 0.00 s.
    tally->in_phase = phase.is_changed() ? 0.0f : tally->in_phase + dt;
    const std::string_view name = enum_name(phase->get());
    if (dt > slow_frame_seconds) {
        logger.info("slow frame {:.0f} ms: {} at {:.2f} s, countdown {}, {} pipelines building", dt * 1000, name,
                    tally->in_phase, debug_text(race ? race->countdown : std::nullopt),
                    render ? render->pending_pipelines : 0);
    }
    tally->sum += dt;
    tally->count += 1;
    if (dt > tally->slowest) tally->slowest = dt;
    // The rate is frames over summed time: 120 frames in 2.0 s give 60 fps. A phase change does
    // not restart the tally, so the line carries the phase that is current when it is written. The
    // reset keeps in_phase alone.
    if (tally->sum >= frame_report_seconds) {
        logger.info("frames {}: {:.0f} fps, slowest {:.1f} ms", name, static_cast<float>(tally->count) / tally->sum,
                    tally->slowest * 1000);
        *tally = {.in_phase = tally->in_phase};
    }
}

std::optional<TeleportSwitch> teleport_switch_of(std::string_view text) {
    const auto parts = split_once(text, ':');
    if (!parts) return std::nullopt;
    const auto seconds = parse_number<float>(parts->first);
    const auto node = parse_number<std::size_t>(parts->second);
    if (!seconds || !node) return std::nullopt;
    return TeleportSwitch{*seconds, *node};
}

void dev_teleport(const race::RaceClock& clock, const course::Course* course,
                  Query<Transform, race::Racer, render::Unit> racers, Local<bool> done) {
    const auto text = env_text("HALVORIA_DEV_TELEPORT");
    const auto wanted = text && is_utf8(*text) ? teleport_switch_of(*text) : std::nullopt;
    // Until the race clock reaches the wanted time, or while there is no course, the switch stays
    // unspent and is tried again on the next run. Once set, the flag is not cleared, so a later
    // race in the same run does not teleport again.
    if (!wanted || !course || *done || wanted->seconds > clock.elapsed) return;
    *done = true;
    // A node beyond the route uses the switch up without moving anyone.
    if (wanted->node >= course->route.size()) return;
    for (auto [place, racer, unit] : racers) {
        if (!racer.is_player) continue;
        logger.info("dev: teleport to point {} (best {})", wanted->node, racer.best);
        unit.put(place, course->route[wanted->node].position + Vec3(0, teleport_lift, 0));
    }
}

std::array<std::string, 16> probe_ring(Vec3 centre, float radius, const render::WorldCollision& collision) {
    std::array<std::string, probe_directions> heights;
    for (std::size_t i = 0; i < probe_directions; ++i) {
        // Directions are 22.5 degrees apart: entry 0 lies along +x, entry 4 along +z. A radius of
        // 0 asks for the centre 16 times.
        const float angle = static_cast<float>(i) * tau / probe_directions;
        const Vec2 point(centre.x + std::cos(angle) * radius, centre.z + std::sin(angle) * radius);
        // The last argument is the depth of the search, counted from its start: with the centre at
        // height 100 it runs from 250 down to 50.
        const auto floor = render::collision_ground_height(collision, point.x, point.y, centre.y + probe_above,
                                                           probe_above + probe_below);
        heights[i] = floor ? fmt::format("{:.1f}", *floor) : "-";
    }
    return heights;
}

void probe_floors(const course::WantedCourse& wanted, const render::WorldCollision& collision, const RealClock& clock,
                  Local<bool> done) {
    if (*done || !env_is_set("HALVORIA_PROBE") || clock.elapsed() < probe_after_seconds) return;
    *done = true;
    const Vec3 centre = course::site_row(wanted.request.site).start_position();
    for (const float radius : probe_radii)
        logger.info("floors at r {}: {}", float_text(radius), join(probe_ring(centre, radius, collision), " "));
}

// The menu action is pushed whether or not a second site is named. A name that matches none of the
// first race_site_count sites leaves the choice as it was.
void autostart_again(UiActions& actions, Mut<RaceChoice> choice) {
    if (env_text("HALVORIA_AUTOSTART") != "again") return;
    actions.push(Action::Menu);
    const auto site_text = env_text("HALVORIA_SITE2");
    if (!site_text) return;
    for (const course::SiteId site : std::span(course::all_sites).first(course::race_site_count)) {
        if (equals_ignore_ascii_case(*site_text, course::site_row(site).title)) {
            choice.edit().site = site;
            return;
        }
    }
}

} // namespace halvoria
