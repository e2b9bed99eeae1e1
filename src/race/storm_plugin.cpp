/*
 * Drives the storm of a race through the shared Storm resource. Entering the countdown rebuilds
 * its list of waves from the course's site, the rules' seed and the clock's limit. From then on
 * three chained systems run each frame: one pushes airborne racers, one picks the active wave and
 * sets weather, sounds and feed messages, and one updates the warning line. The push runs first,
 * so it works with the wave and strength left by the previous frame, while the warning line sees
 * those of the current frame.
 */
#include "base/feed.hpp"
#include "base/i18n.hpp"
#include "base/net_race.hpp"
#include "base/phase.hpp"
#include "base/race_clock.hpp"
#include "base/race_rules.hpp"
#include "base/racer.hpp"
#include "base/sets.hpp"
#include "base/storm.hpp"
#include "course/course.hpp"
#include "course/site.hpp"
#include "race/race_plugin.hpp"
#include "ui/fonts.hpp"
#include "ui/kit.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/value_text.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/ui/builder.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/actors/units/unit.hpp"
#include "veldra-render/audio/play_sound.hpp"
#include "veldra-render/scenery/weather.hpp"

#include <cmath>
#include <string>

namespace halvoria::race {
namespace {

constexpr Logger logger{"halvoria::storm"};

/// Seconds before a wave at which it is announced.
constexpr float warning_ahead = 5.0f;
/// Metres per second squared with which the wind pushes whoever is in the air, at the wave's full strength.
constexpr float wind_push = 1.5f;
/// How far the wind must point along the view to count as from ahead or from behind.
constexpr float head_on = 0.7f;

/// Component: the storm's warning line, on its root and on its text.
struct StormLine {};

// Fixed values for one storm kind. The stem becomes part of translation keys, and ambience is the
// sound file looped while such a wave is active.
struct KindLook {
    std::string_view stem;
    bool pushes = true;
    std::uint32_t weather_row = 0;
    std::uint32_t texture = 0;
    /// Metres per second of the particles' drift at full strength.
    float wind_scale = 0.0f;
    /// The world weather's amount is `base` + `rise` × ramp.
    float base = 0.0f;
    // In each row below, base and rise add up to 1, so a ramp of 1 gives an amount of 1. Rain at
    // ramp 0.5 gives 0.45 + 0.55 × 0.5 = 0.725.
    float rise = 0.0f;
    bool start_sound = false;
    std::uint32_t ambience = 0;
};

// The enumerator's number is used as the index without a check, so the rows must stand in the
// order of StormKind, and a new kind needs its own row here.
const KindLook& look_of(StormKind kind) {
    static constexpr std::array<KindLook, 4> looks{{
        {"rain", true, 3, 0, 7.0f, 0.45f, 0.55f, true, 538982},
        {"snow", false, 7, 0, 1.0f, 0.4f, 0.6f, false, 538984},
        {"ash", true, 223, 1138571, 4.2f, 0.4f, 0.6f, false, 538987},
        {"arcane", true, 182, 1121485, 4.2f, 0.4f, 0.6f, true, 538982},
    }};
    return looks[static_cast<std::size_t>(kind)];
}

// The count of files must agree with the modulus in announce_waves.
constexpr std::array<std::uint32_t, 3> wave_start_files{565712, 565974, 566202};

/// The weather state of a wave and of a rainy site. The weather row says what falls; only where the data lack that row
/// does the state decide it, and then it falls as snow.
constexpr render::WeatherKind storm_fall = render::WeatherKind::Snow;

// Rain with "coming" gives "storm-rain-coming", so changing a stem also changes the translation
// keys that must exist.
std::string storm_key(const StormWave& wave, std::string_view what) {
    return fmt::format("storm-{}-{}", look_of(wave.kind).stem, what);
}

// Kind 0 means no weather of its own. Kind 1 uses row 3, the row of a rain wave. Other kinds use
// row 7, the row of a snow wave, and their number is cast straight to WeatherKind, so the two
// numberings must agree there.
render::Weather site_weather_of(const course::Course* course) {
    const course::SiteWeather own = course ? course::site_row(course->site).weather : course::SiteWeather{};
    if (own.kind == 0) return {};
    if (own.kind == 1) return {.amount = own.strength, .row = 3, .kind = storm_fall};
    return {.amount = own.strength, .row = 7, .kind = static_cast<render::WeatherKind>(own.kind)};
}

// Amount and drift both follow the ramp. Ash at strength 0.5 gives an amount of 0.4 + 0.6 × 0.5 =
// 0.7 and a drift of 4.2 × 0.5 = 2.1 metres per second. The direction is an angle in radians.
render::Weather wave_weather(const StormWave& wave, float strength) {
    const KindLook& look = look_of(wave.kind);
    const Vec2 wind = look.wind_scale * strength * Vec2(std::cos(wave.direction), std::sin(wave.direction));
    return {.amount = look.base + look.rise * strength,
            .wind = wind,
            .row = look.weather_row,
            .texture = look.texture,
            .kind = storm_fall};
}

std::string wave_list(const std::vector<StormWave>& waves) {
    std::string text;
    for (const StormWave& wave : waves) {
        if (!text.empty()) text += ", ";
        text +=
            fmt::format("{} at {} s for {} s", enum_name(wave.kind), float_text(wave.start), float_text(wave.length));
    }
    return text;
}

// Clears the old waves before the early return, so a race without a course or seed has no storm
// instead of the last race's.
void storm_schedule(Storm& storm, const RaceRules& rules, const RaceClock& clock, const course::Course* course) {
    storm.active.reset();
    storm.waves.clear();
    storm.stages.clear();
    if (!course || !rules.seed) return;
    storm.waves = storm_waves(course->site, *rules.seed, clock.limit);
    // Stages run parallel to waves: the same index means the same wave in both.
    storm.stages.assign(storm.waves.size(), StormStage::Silent);
    if (!storm.waves.empty()) logger.info("storm: {}", wave_list(storm.waves));
}

/// The next stage of a wave at race time `time`, with the key of its announcement.
std::optional<std::pair<StormStage, std::string>> next_stage(const StormWave& wave, StormStage stage, float time) {
    // For a wave that starts at 40 s this holds from 35 s up to, but not including, 40 s, and only
    // while nothing has been announced yet.
    if (stage == StormStage::Silent && time >= wave.start - warning_ahead && time < wave.start)
        return std::pair{StormStage::Coming, storm_key(wave, "coming")};
    // The comparisons rely on StormStage being declared in the order in which a wave passes
    // through it. A wave whose warning window was missed goes straight from Silent to Here.
    if (time >= wave.start && time < wave.end() && stage < StormStage::Here)
        return std::pair{StormStage::Here, storm_key(wave, "here")};
    if (time >= wave.end() && stage < StormStage::Over) return std::pair{StormStage::Over, std::string("storm-over")};
    return std::nullopt;
}

// Moves each wave on by at most one stage per call. Storing the new stage is what keeps a message
// from being pushed again on the next frame.
void announce_waves(Commands commands, Storm& storm, Mut<Feed>& feed, float time) {
    for (std::size_t index = 0; index < storm.waves.size() && index < storm.stages.size(); ++index) {
        const StormWave& wave = storm.waves[index];
        auto next = next_stage(wave, storm.stages[index], time);
        if (!next) continue;
        storm.stages[index] = next->first;
        feed_push(feed.edit(), translate(next->second), true);
        if (next->first == StormStage::Here && look_of(wave.kind).start_sound) {
            // The file depends on the start time alone, so the same wave picks the same sound each
            // time: a start of 40 s gives 40 % 3 = 1, the second file.
            const auto pick = static_cast<std::size_t>(saturate_cast<std::uint64_t>(wave.start) % 3);
            commands.spawn(render::PlaySound{.file = wave_start_files[pick], .despawn_when_done = true});
        }
    }
}

void storm_weather(Commands commands, Storm& storm, Mut<render::Weather> weather, Mut<Feed> feed,
                   const State<Phase>& phase, const RaceClock& clock, const course::Course* course) {
    // Outside these two phases no wave is searched for, so the active wave is dropped and the
    // weather falls back to the site's own.
    const bool counts = phase == Phase::Countdown || phase == Phase::Racing;
    // The countdown is held at race time 0, so a wave that starts within the first five seconds is
    // already announced then.
    const float time = phase == Phase::Racing ? clock.elapsed : 0.0f;
    // Here storm.active is still last frame's. The site weather is worked out again while no wave
    // is active, which picks up a new course, and the first test makes sure that it has a value
    // before it is read below.
    if (!storm.site_weather || !storm.active) storm.site_weather = site_weather_of(course);

    // The first wave in the list with a ramp above zero wins, so at most one is active at a time.
    std::optional<std::size_t> found;
    float strength = 0.0f;
    for (std::size_t index = 0; counts && index < storm.waves.size(); ++index) {
        const StormWave& wave = storm.waves[index];
        if (time >= wave.start && time < wave.end() && wave.ramp(time) > 0.0f) {
            found = index;
            strength = wave.ramp(time);
            break;
        }
    }
    if (counts) announce_waves(commands, storm, feed, time);
    storm.active = found;
    // Without a wave the old strength stays in place, so it means something only together with an
    // active wave.
    if (found) storm.strength = strength;

    if (const StormWave* wave = storm.active_wave()) {
        // Keeping the entity's id makes the loop start once per stretch of storm instead of once
        // per frame, and lets it be removed afterwards.
        if (!storm.ambience) {
            storm.ambience = commands
                                 .spawn(render::PlaySound{.file = look_of(wave->kind).ambience,
                                                          .looping = true,
                                                          .category = render::SoundCategory::Ambience})
                                 .id();
        }
        weather.set(wave_weather(*wave, storm.strength));
        return;
    }
    if (storm.ambience) {
        commands.despawn(*storm.ambience);
        storm.ambience.reset();
    }
    weather.set(*storm.site_weather);
}

// Racers marked as remote are left out by the query. At strength 0.5 and a step of 0.02 s the push
// adds 1.5 × 0.5 × 0.02 = 0.015 metres per second.
void storm_push(Query<render::Unit, const Racer, Without<online::RemoteRacer>> racers, const Storm& storm,
                const GameClock& clock) {
    const StormWave* wave = storm.active_wave();
    if (!wave || !look_of(wave->kind).pushes) return;
    const float push = wind_push * storm.strength * clock.delta();
    const Vec3 along(std::cos(wave->direction), 0.0f, std::sin(wave->direction));
    for (auto [unit, racer] : racers) {
        // Skips those who have reached the summit, stand on the ground, fly, or have an air lock
        // still running.
        if (racer.summit || !unit.airborne || unit.flying || unit.air_lock > 0.0f) continue;
        unit.air_velocity += push * along;
    }
}

/// Where the wind comes from, seen from a camera turned by `yaw`.
std::string_view wind_side(float yaw, float direction) {
    // Dot product of the wind with the view direction (-sin yaw, -cos yaw) in x and z. With yaw 0
    // and direction π/2 it is -1, so the wind comes from ahead. The threshold 0.7 covers about 45
    // degrees to either side of the view axis.
    const float across = -std::cos(yaw) * std::sin(direction) - std::sin(yaw) * std::cos(direction);
    if (across > head_on) return "storm-from-behind";
    if (across < -head_on) return "storm-from-ahead";
    // The same product with the camera's right-hand direction: above zero the wind blows to the
    // right, so it comes from the left.
    if (std::cos(yaw) * std::cos(direction) > std::sin(yaw) * std::sin(direction)) return "storm-from-left";
    return "storm-from-right";
}

std::optional<std::string> warning_text(const Storm& storm, const RaceClock& clock, float camera_yaw) {
    const StormWave* wave = storm.active_wave();
    if (!wave) return std::nullopt;
    // Rounds up, so 12.3 s left shows as 13 and the line does not show 0 while time remains.
    const auto left = static_cast<std::int64_t>(std::ceil(std::max(wave->end() - clock.elapsed, 0.0f)));
    const std::string what = translate(storm_key(*wave, "name"));
    // Snow does not push, so its line names no wind direction. This choice must stay in step with
    // the pushes flag in look_of.
    if (wave->kind == StormKind::Snow)
        return translate("storm-line-slippery", {{"what", what}, {"left", static_cast<double>(left)}});
    return translate("storm-line-wind", {{"what", what},
                                         {"from", translate(wind_side(camera_yaw, wave->direction))},
                                         {"left", static_cast<double>(left)}});
}

void storm_warning(Query<Mut<Style>, With<StormLine>, Without<Text>> boxes, Query<Mut<Text>, With<StormLine>> texts,
                   Query<const render::OrbitCamera> cameras, const Storm& storm, const State<Phase>& phase,
                   const RaceClock& clock) {
    std::optional<std::string> line;
    if (phase == Phase::Racing) {
        const auto* camera = cameras.first();
        line = warning_text(storm, clock, camera ? camera->yaw : 0.0f);
    }
    for (auto [style] : boxes) {
        // Edits only on a difference, here and for the text below, so a frame without a change
        // leaves both components alone.
        if (style->display != line.has_value()) style.edit().display = line.has_value();
    }
    for (auto [text] : texts) {
        const std::string wanted = line.value_or("");
        if (text->value != wanted) text.edit().value = wanted;
    }
}

// Starts hidden and empty. Root and text both carry StormLine, and storm_warning tells them apart
// by the Text component.
void spawn_storm_line(Commands commands) {
    auto root = UiBuilder::root(commands, {.display = false,
                                           .absolute = true,
                                           .top = 92,
                                           .width = 100_pct,
                                           .justify = Justify::Center,
                                           .z = 30,
                                           .pick = Pick::Ignore});
    root.with(StormLine{});
    root.text("",
              over_scene(
                  {.role = FontRole::Label, .size = 15, .color = Color::srgb(0.22f, 0.882f, 1.0f), .spacing = 2.1f}),
              {.pick = Pick::Ignore})
        .with(StormLine{});
}

} // namespace

void StormPlugin::build(App& app) {
    app.insert_resource(Storm{});
    app.init_resource<render::Weather, Feed, RaceClock, RaceRules>();
    app.add(Startup, spawn_storm_line);
    app.add(OnEnter(Phase::Countdown), group(storm_schedule).after(RaceSet::Start));
    // Only the push is limited to racing. The other two must also run in later phases, since they
    // are what ends the ambience, restores the weather and hides the line.
    app.add(Update, chain(group(storm_push).run_if(in_state(Phase::Racing)), storm_weather, storm_warning));
}

} // namespace halvoria::race
