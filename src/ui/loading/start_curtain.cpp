/*
 * Shows a full-screen curtain from the moment a start is pending on the title until the race
 * countdown runs. Each run of start_curtain derives anew from the phase, the pending start and the
 * race clock whether the curtain belongs on screen, then spawns, updates or despawns it. Nothing
 * is remembered between runs: the StartCurtain and CurtainFill markers are the only link to the
 * nodes spawned earlier.
 */
#include "base/i18n.hpp"
#include "course/site.hpp"
#include "ui/kit.hpp"
#include "ui/loading/loading.hpp"
#include "ui/loading/loading_systems.hpp"
#include "veldra-base/calendar.hpp"
#include "veldra-base/clock.hpp"
#include "veldra-base/numbers.hpp"

#include <algorithm>

namespace halvoria::loading {
namespace {

/// Over everything but the tooltips' own layer.
constexpr int curtain_layer = 80;
/// The curtain's tip changes every three seconds of the game's run, and stays while the curtain shows.
constexpr float curtain_tip_seconds = 3.0f;

// The two rules both grow by 1 and so share the width that the dot leaves, which keeps the dot in
// the middle.
void ornament(UiBuilder parent) {
    const UiBuilder line =
        parent.row({.width = 260, .align = Align::Center, .gap = {0, 10}, .margin = {4, 0}, .pick = Pick::Ignore});
    line.with(Ornament{});
    const Style rule{.height = 1, .grow = 1, .fill = palette::cyan.with_alpha(0.34f), .pick = Pick::Ignore};
    line.node(rule);
    line.node({.width = 6, .height = 6, .radius = 3, .fill = palette::cyan, .pick = Pick::Ignore});
    line.node(rule);
}

void spawn_curtain(Commands commands, const RaceChoice& choice, const KeyOverrides& keys, float now) {
    // The week comes from the system clock at the moment of spawning, so the title names the site
    // that the choice means this week.
    const course::SiteId site = choice.course_in(week_number(unix_seconds())).site;
    const UiBuilder root = UiBuilder::root(commands, centered({.absolute = true,
                                                               .width = 100_pct,
                                                               .height = 100_pct,
                                                               .direction = FlexDirection::Column,
                                                               .gap = 14,
                                                               .fill = palette::ink,
                                                               .z = curtain_layer}));
    // This marker is how later runs find the curtain, both to avoid a second one and to despawn
    // it.
    root.with(StartCurtain{});
    caption(root, translate(slug("mode", enum_name(choice.mode))));
    root.text(named("site", course::site_row(site).title), display_text(48, palette::off_white));
    ornament(root);
    // The inner node is the moving part, starting at zero width. Clipping keeps its square corners
    // inside the rounded track.
    root.node({.width = 560,
               .height = 4,
               .margin = edge::top(18),
               .radius = 2,
               .overflow = Overflow::Clip,
               .fill = palette::key_text.with_alpha(0.14f)})
        .node({.width = 0_pct, .height = 100_pct, .fill = palette::off_white})
        .with(CurtainFill{});
    root.text(translate("load-building-plain"), body_text(15, palette::grey_blue));
    const UiBuilder tips = root.row({.max_width = 720, .align = Align::Start, .gap = {0, 12}, .margin = edge::top(18)});
    caption(tips.node({.shrink = 0, .margin = edge::top(3)}), translate("load-tip"));
    // Whole seconds divided by three give the tip: 14 s gives 14 / 3 = 4. From 24 s on the index
    // is 8 or more, and loading_tip starts over.
    const auto seconds = saturate_cast<std::uint64_t>(now);
    tips.text(loading_tip(seconds / static_cast<std::uint64_t>(curtain_tip_seconds), keys),
              body_text(16, palette::key_text));
}

} // namespace

void start_curtain(Query<Entity, With<StartCurtain>> curtains, Query<Style, With<CurtainFill>> fills, Commands commands,
                   const menu::StartPending& pending, const State<Phase>& phase, const RaceChoice& choice,
                   const race::RaceClock* race_clock, const Settings* settings, const RealClock& clock) {
    bool show = false;
    float percent_done = 0.0f;
    // During the countdown phase an empty countdown means that it is not running yet, so the
    // curtain stays with a full bar. In a phase that matches neither branch, show remains false
    // and a curtain still up is removed.
    if (race_clock && phase == Phase::Countdown) {
        show = !race_clock->countdown.has_value();
        percent_done = 100.0f;
    } else if (pending.active() && phase == Phase::Title) {
        show = true;
        // The progress is dereferenced, so active() has to be asked first. A progress of 0.55
        // becomes 55 percent.
        percent_done = *pending.progress * 100.0f;
    }
    // Spawning through commands is deferred, so a new curtain is not in the queries yet: the bar
    // gets its first width on the next run.
    const std::vector<Entity> shown = curtains.entities();
    if (show && shown.empty())
        spawn_curtain(commands, choice, settings ? settings->keys : KeyOverrides{}, clock.elapsed());
    if (show && !shown.empty())
        for (auto [style] : fills)
            style.width = percent(std::clamp(percent_done, 0.0f, 100.0f));
    // One despawn is enough, because a curtain is spawned only when none exists.
    if (!show && !shown.empty()) commands.despawn(shown.front());
}

} // namespace halvoria::loading
