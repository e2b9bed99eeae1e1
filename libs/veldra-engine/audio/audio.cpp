/*
 * Plays `AudioPlayer` components through the mixer. A player without a `Sounding` is given one
 * when its voice starts; from then on its end is judged by the real clock and changed levels are
 * passed to the mixer. Removing the player stops a voice that has not ended and takes the
 * `Sounding` away.
 */
#include "veldra-engine/audio/audio.hpp"

#include "veldra-base/log.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-engine/audio/mixer.hpp"
#include "veldra-engine/engine.hpp"

namespace veldra {
namespace {

constexpr Logger logger{"veldra_engine::audio"};

/// Component: the voice of an `AudioPlayer` that has started.
struct Sounding {
    Mixer::VoiceId voice = 0;
    VoiceLevels levels;
    /// On the real clock; infinite for a loop.
    double ends_at = 0.0;
    /// The voice has been left to play out, since the device lags a little behind the clock.
    bool ended = false;
};

using Listeners = Query<const GlobalTransform, With<AudioListener>>;

VoiceLevels levels_of(const AudioPlayer& player, const GlobalTransform& place, Listeners& listeners) {
    VoiceLevels levels{.volume = max_num(player.volume, 0.0f)};
    if (!player.spatial) return levels;
    const GlobalTransform* ears = listeners.first();
    // The offset is turned into the listener's own axes: with unturned ears at x = 5, a sound at x
    // = 8 is at x = 3. Without a listener it is placed at the ears.
    levels.position = ears ? glm::inverse(ears->rotation()) * (place.translation() - ears->translation()) : Vec3(0.0f);
    return levels;
}

void start_sounds(
    Commands commands,
    Query<Entity, const AudioPlayer, const GlobalTransform, Changed<AudioPlayer>, Without<Sounding>> players,
    Listeners listeners, const Assets<AudioClip>& clips, const RealClock& clock, Mixer& mixer) {
    for (auto [entity, player, place] : players) {
        // The end is preset to now, so a sound that cannot be played keeps it and counts as ended
        // at the next look.
        Sounding sounding{.levels = levels_of(player, place, listeners), .ends_at = clock.elapsed_exact()};
        if (const AudioClip* clip = clips.get(player.clip); clip && clip->seconds()) {
            const bool looping = player.playback == Playback::Loop;
            sounding.voice = mixer.play(*clip, sounding.levels, player.start, looping);
            // A 3 second clip started at clock time 10 with `start` 1 ends at 12.
            sounding.ends_at += looping ? std::numeric_limits<double>::infinity() : *clip->seconds() - player.start;
        } else {
            logger.warn("A sound cannot be decoded");
        }
        // Inserted on failure too; it keeps the player out of this query, so there is no second
        // attempt or warning.
        commands.entity(entity).insert(sounding);
    }
}

void follow_sounds(Commands commands, Query<Entity, const AudioPlayer, const GlobalTransform, Sounding> players,
                   Listeners listeners, const RealClock& clock, Mixer& mixer) {
    for (auto [entity, player, place, sounding] : players) {
        sounding.ended = clock.elapsed_exact() >= sounding.ends_at;
        if (sounding.ended) {
            // Other players keep their `Sounding` after the end, so changing them does not start
            // the sound again.
            if (player.playback == Playback::Despawn) commands.despawn(entity);
        } else if (const VoiceLevels levels = levels_of(player, place, listeners); levels != sounding.levels) {
            sounding.levels = levels;
            mixer.adjust(sounding.voice, levels);
        }
    }
}

void stop_sound(OnRemove<AudioPlayer> removal, Commands commands, Query<const Sounding> sounds, Mixer& mixer) {
    const Sounding* sounding = sounds.get(removal.entity());
    // An ended voice is left alone, or the tail that the device has yet to play would be cut off.
    if (sounding && !sounding->ended) mixer.stop(sounding->voice);
    commands.entity(removal.entity()).remove<Sounding>();
}

} // namespace

void AudioPlugin::build(App& app) {
    app.add_plugin<AssetPlugin<AudioClip>>().insert_resource(Mixer(output));
    // Following comes first, so a sound is first followed in the frame after its start. Both need
    // this frame's `GlobalTransform`, hence the place after propagation.
    app.add(PostUpdate, chain(follow_sounds, start_sounds).after(Stage::TransformPropagation));
    app.observe(stop_sound);
}

} // namespace veldra
