#include "veldra-render/audio/sound_plugin.hpp"

#include "veldra-base/hash_map.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-engine/audio/audio.hpp"
#include "veldra-engine/ecs/hierarchy.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/audio/audio_settings.hpp"
#include "veldra-render/audio/sound_loading.hpp"
#include "veldra-render/models/install.hpp"
#include "veldra-render/steps.hpp"

#include <algorithm>

namespace veldra::render {
namespace {

constexpr Logger logger{"veldra_render::audio"};

/// Component beside a `PlaySound` that is being loaded, or that names a file played before, which needs no loading.
struct SoundTask {
    Task<std::expected<LoadedSound, std::string>> task;
    /// The cached file, played in the next frame, when a fixed-step run takes a loading task's result: such a run
    /// repeats as it did when every sound was loaded again.
    std::optional<std::uint32_t> cached_file;
    bool is_due = false;
};

/// Component of a requester that lives only as long as this sound.
struct EndsWithSound {
    Entity sound;
};

/// Resource: every file played so far, by FileDataID.
struct SoundCache {
    HashMap<std::uint32_t, Handle<AudioClip>> clips;
};

float volume_of(const SoundInstance& sound, const AudioSettings& settings) {
    const float factor = sound.category == SoundCategory::Effects ? settings.effects
                         : sound.category == SoundCategory::Music ? settings.music
                                                                  : settings.ambience;
    return settings.master * factor * sound.base_volume;
}

float next_fraction(std::uint32_t& state) {
    state = state * 1'664'525u + 1'013'904'223u;
    return static_cast<float>(state >> 8) * 0x1p-24f;
}

bool is_unheard(Entity entity, const Query<const ChildOf>& parents, const Query<Entity, With<Unheard>>& unheard) {
    if (unheard.contains(entity)) return true;
    return std::ranges::any_of(ancestors(parents, entity), [&](Entity above) { return unheard.contains(above); });
}

/// Takes back a request that is not to be heard, as a request whose sound has ended.
void drop_request(Commands commands, Entity entity, const PlaySound& request) {
    if (request.despawn_when_done) {
        commands.despawn(entity);
    } else {
        commands.entity(entity).remove<PlaySound>();
    }
}

/// A request for a file is read and its header decoded on a loading thread only the first time: every clip stays in
/// the cache, and a fixed-step frame would wait for the thread at its end.
void start_sound_tasks(Commands commands, Query<Entity, const PlaySound, Without<SoundTask>> requests,
                       Query<const ChildOf> parents, Query<Entity, With<Unheard>> unheard, const Install* install,
                       const SoundCache& cache, Local<std::uint32_t> random_state) {
    if (!install) return;
    for (auto [entity, request] : requests) {
        // Drawn for every request, so that a kit's pick does not depend on which files came before it.
        const float random = next_fraction(*random_state);
        if (is_unheard(entity, parents, unheard)) {
            drop_request(commands, entity, request);
            continue;
        }
        if (request.file && cache.clips.contains(*request.file)) {
            commands.entity(entity).insert(SoundTask{.task = {}, .cached_file = request.file});
            continue;
        }
        auto task = spawn_task(
            [tables = install->data, wanted = request, random] { return load_sound(*tables, wanted, random); });
        commands.entity(entity).insert(SoundTask{.task = std::move(task)});
    }
}

/// A sound to play: its clip, and how its file or kit asks for it to be played.
struct Answer {
    Handle<AudioClip> clip;
    float volume = 1.0f;
    bool looping = false;
};

/// Nothing while the request waits; else its sound, or why it has none. A clip loaded for the first time is kept.
std::optional<std::expected<Answer, std::string>> answer(SoundTask& loading, SoundCache& cache,
                                                         Mut<Assets<AudioClip>>& clips) {
    if (loading.cached_file) {
        if (!std::exchange(loading.is_due, true)) return std::nullopt;
        // As `load_sound` answers a request for a file.
        return Answer{.clip = cache.clips.at(*loading.cached_file)};
    }
    auto result = loading.task.poll();
    if (!result) return std::nullopt;
    if (!*result) return std::unexpected(std::move(result->error()));
    LoadedSound& sound = **result;
    const auto [cached, is_new] = cache.clips.try_emplace(sound.file);
    if (is_new) cached->second = clips.edit().add(std::move(sound.clip));
    return Answer{.clip = cached->second, .volume = sound.volume, .looping = sound.looping};
}

void play_loaded_sounds(Commands commands, Query<Entity, const PlaySound, SoundTask> requests,
                        const AudioSettings& settings, SoundCache& cache, Mut<Assets<AudioClip>> clips) {
    for (auto [entity, request, loading] : requests) {
        const auto sound = answer(loading, cache, clips);
        if (!sound) continue;
        auto requester = commands.entity(entity);
        Entity playing;
        if (*sound) {
            const SoundInstance instance{(*sound)->volume, request.category};
            playing = requester.spawn_child(
                instance,
                AudioPlayer{.clip = (*sound)->clip,
                            .playback = (*sound)->looping || request.looping ? Playback::Loop : Playback::Despawn,
                            .volume = volume_of(instance, settings),
                            .spatial = request.spatial,
                            .start = max_num(request.start, 0.0f)});
        } else {
            logger.warn("{}", sound->error());
        }
        if (request.despawn_when_done) requester.insert(EndsWithSound{playing});
        requester.remove<SoundTask>().remove<PlaySound>();
    }
}

void despawn_finished_requests(Commands commands, Query<Entity, const EndsWithSound> requesters,
                               Query<const SoundInstance> sounds) {
    for (auto [entity, ending] : requesters) {
        if (!sounds.contains(ending.sound)) commands.despawn(entity);
    }
}

void apply_audio_volumes(Query<const SoundInstance, AudioPlayer> sounds, const AudioSettings& settings) {
    for (auto [instance, player] : sounds)
        player.volume = volume_of(instance, settings);
}

} // namespace

void SoundPlugin::build(App& app) {
    app.add_plugin<RenderStepsPlugin>().add_plugin<AudioPlugin>().init_resource<AudioSettings, SoundCache>();
    app.add(Update, chain(start_sound_tasks, play_loaded_sounds, despawn_finished_requests,
                          group(apply_audio_volumes).run_if(resource_changed<AudioSettings>()))
                        .in_set(RenderStep::Sounds));
}

} // namespace veldra::render
