/*
 * Plays the music and ambience of the area under the first `ZoneAudio` entity. Twice a second the
 * terrain chunk there gives an area id, a task looks up its sounds, and a later frame takes the
 * result into `ZoneAudioState`, which all the steps share. Sounds are started by spawning entities
 * with `PlaySound` and stopped by despawning them. Ambience loops without a break, while music
 * alternates with silence. Once no `ZoneAudio` is left, everything stops and the state is cleared.
 */
#include "veldra-render/audio/zone_audio.hpp"

#include "veldra-base/log.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/value_text.hpp"
#include "veldra-data/game_data.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/audio/sound_plugin.hpp"
#include "veldra-render/models/install.hpp"
#include "veldra-render/scenery/terrain_heights.hpp"
#include "veldra-render/scenery/time_of_day.hpp"
#include "veldra-render/steps.hpp"

namespace veldra::render {
namespace {

constexpr Logger logger{"veldra_render::audio"};

// All in seconds.
constexpr float check_interval = 0.5f;
constexpr double first_music_delay = 2.0;
// Lower limit for the pause between two pieces, whatever the zone's own figures say.
constexpr double shortest_silence = 5.0;
/// A piece that has not begun by then counts as ended.
constexpr double music_load_patience = 5.0;

constexpr float dawn_hour = 6.0f;
constexpr float dusk_hour = 18.0f;

/// Resource.
struct ZoneAudioState {
    /// The area last asked for.
    std::optional<std::uint32_t> area;
    // While a lookup is pending, `check_area_and_hour` starts no other.
    Task<data::DataResult<data::ZoneSounds>> task;
    // The entity that made the request. The playing sound is a child of it.
    std::optional<Entity> ambience_entity;
    std::optional<Entity> music_entity;
    /// Game time before which the music is neither started nor replaced.
    double next_music = 0.0;
    // From the last lookup that succeeded. They stay in use while the next one runs.
    data::ZoneSounds sounds;
    float check_timer = 0.0f;
    bool night = false;

    // Day comes first, night second. A night kit of 0 falls back to the day's, so {12, 0} gives 12
    // at any hour, and a result of 0 means there is nothing to play.
    [[nodiscard]] std::uint32_t kit_for_now(std::array<std::uint32_t, 2> day_and_night) const {
        return night && day_and_night[1] != 0 ? day_and_night[1] : day_and_night[0];
    }
};

using Listeners = Query<const GlobalTransform, With<ZoneAudio>>;

// Empties `sound` as well, which is what lets a later step start a new one.
void stop(Commands& commands, std::optional<Entity>& sound) {
    if (sound) commands.despawn(*std::exchange(sound, std::nullopt));
}

// Forgetting the area makes the next `ZoneAudio` look its zone up again, even if it is the same
// one.
void fall_silent(Commands commands, ZoneAudioState& state) {
    stop(commands, state.ambience_entity);
    stop(commands, state.music_entity);
    state.area.reset();
    state.task = {};
    state.sounds = {};
}

void take_zone_sounds(Commands commands, ZoneAudioState& state, const GameClock& clock) {
    const auto result = state.task.poll();
    if (!result) return;
    if (!*result) return logger.warn("zone audio: {}", result->error().text());
    const data::ZoneSounds& sounds = **result;
    // Kits are compared rather than areas, so a sound that two neighbouring areas share plays on
    // across the border.
    if (sounds.ambience != state.sounds.ambience) stop(commands, state.ambience_entity);
    if (sounds.music != state.sounds.music) {
        stop(commands, state.music_entity);
        state.next_music = clock.elapsed_exact() + first_music_delay;
    }
    state.sounds = sounds;
    logger.debug("zone audio: area {0} ZoneSounds {{ area_id: {0}, music: {1}, ambience: {2}, music_silence: {3} }}",
                 sounds.area_id, debug_text(sounds.music), debug_text(sounds.ambience),
                 debug_text(sounds.music_silence));
}

void check_area_and_hour(Commands commands, ZoneAudioState& state, Listeners listeners, const TerrainHeights& terrain,
                         const TimeOfDay& time, const Install& install, const GameClock& clock) {
    // The timer starts at 0, so the first run checks at once.
    state.check_timer -= clock.delta();
    if (state.check_timer > 0.0f) return;
    state.check_timer = check_interval;

    const bool night = time.hours < dawn_hour || time.hours >= dusk_hour;
    // Only the ambience changes over at dawn and dusk, and `keep_ambience` restarts it later in
    // the same chain. A piece of music plays to its end.
    if (std::exchange(state.night, night) != night) stop(commands, state.ambience_entity);

    const Vec3 place = listeners.first()->translation();
    const formats::McnkChunk* chunk = terrain.chunk_at(TerrainHeights::key_at(place.x, place.z));
    // Off the loaded terrain the last zone plays on. An area met during a pending lookup is not
    // recorded, so a later check asks for it.
    if (!chunk || state.area == chunk->area_id || state.task) return;
    state.area = chunk->area_id;
    state.task = spawn_task([tables = install.data, area = chunk->area_id] { return tables->zone_sounds(area); });
}

void keep_ambience(Commands commands, ZoneAudioState& state) {
    const std::uint32_t kit = state.kit_for_now(state.sounds.ambience);
    if (state.ambience_entity || kit == 0) return;
    state.ambience_entity = commands.spawn(PlaySound{.kit = kit, .looping = true, .category = SoundCategory::Ambience});
}

/// The clock's fraction of a second serves as the random number.
double silence_after_music(const data::ZoneSounds& sounds, double now) {
    // The pair is in milliseconds. {10000, 30000} at a `now` of 42.25 gives 10000 + 0.25 * 20000,
    // or 15 seconds, and {0, 0} gives the 5 of `shortest_silence`. A `longest` below `shortest`
    // counts as equal to it.
    const auto [shortest, longest] = sounds.music_silence;
    return std::max((shortest + (now - std::floor(now)) * saturating_sub(longest, shortest)) / 1000.0,
                    shortest_silence);
}

// `next_music` serves in turn as the delay before a zone's first piece, the time a requested piece
// has to load, and the silence after it.
void alternate_music(Commands commands, ZoneAudioState& state, Query<const ChildOf, With<SoundInstance>> playing,
                     const GameClock& clock) {
    const double now = clock.elapsed_exact();
    if (now < state.next_music) return;
    if (state.music_entity) {
        // A piece that does not loop is despawned at its end, so a requester without a playing
        // child has finished, or never began.
        for (auto [link] : playing) {
            if (link.parent == *state.music_entity) return;
        }
        stop(commands, state.music_entity);
        state.next_music = now + silence_after_music(state.sounds, now);
    } else if (const std::uint32_t kit = state.kit_for_now(state.sounds.music); kit != 0) {
        state.music_entity = commands.spawn(PlaySound{.kit = kit, .category = SoundCategory::Music});
        state.next_music = now + music_load_patience;
    }
}

} // namespace

void ZoneAudioPlugin::build(App& app) {
    app.add_plugin<SoundPlugin>().init_resource<ZoneAudioState, TerrainHeights, TimeOfDay>();
    // An entity with `ZoneAudio` but no `GlobalTransform` yet meets neither condition, and the
    // state waits unchanged. Results are taken before the two steps that play, so new kits can
    // start in the same frame.
    app.add(Update, chain(group(fall_silent).run_if(!any_match<With<ZoneAudio>>()),
                          chain(take_zone_sounds, check_area_and_hour, keep_ambience, alternate_music)
                              .run_if(any_match<With<ZoneAudio, GlobalTransform>>()))
                        .run_if(resource_exists<Install>())
                        .in_set(RenderStep::Sounds));
}

} // namespace veldra::render
