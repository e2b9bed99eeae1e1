/*
 * Plays a cast from wind-up to impact. A task loads the visual with its kits; then a `Cast`, built
 * anew in each frame over the stored state, fires the stages that have become due, plays the
 * events that start at them and keeps track of the parts. A missile flies as an entity of its own
 * and reports its arrival by setting `impact` in its owner's state, which lets the last stages
 * fire. The effect despawns itself when the impact has fired and no part is left or pending.
 */
#include "veldra-render/effects/spell_effect.hpp"

#include <map>

#include "veldra-base/try.hpp"
#include "veldra-base/value_text.hpp"
#include "veldra-render/effects/spells/kit_effects.hpp"
#include "veldra-render/effects/spells/positioner.hpp"
#include "veldra-render/steps.hpp"

namespace veldra::render {
namespace spells {
namespace {

/// The moments of a cast, numbered as the tables' start and end events are.
namespace stage {
constexpr int wind_up = 1;
constexpr int wind_up_end = 2;
constexpr int release = 3;
constexpr int launch = 4;
constexpr int flight_end = 5;
constexpr int impact = 6;
/// No stage: a part that ends at it runs down its own timer.
constexpr int timed = 13;
} // namespace stage

// Any other target type puts the kit on the target.
constexpr std::int32_t on_caster = 1;
// Serves both as a model's timer and as the length a positioner's percentages refer to: 40 percent
// is 1 s.
constexpr float model_seconds = 2.5f;
constexpr float sound_seconds = 10.0f;

/// Heights above an actor that lacks the missile's attachment.
constexpr float launch_height = 1.5f;
constexpr float aim_height = 1.0f;
constexpr float arrival_distance = 0.4f;

struct LoadedVisual {
    data::SpellVisualInfo info;
    std::map<std::uint32_t, data::SpellVisualKitInfo> kits{};
};

struct PartEntry {
    Entity entity;
    // The stage that removes the part; the timer runs only while this is `timed`.
    int until = stage::timed;
    float timer = model_seconds;
};

/// Component beside a `SpellEffect` that has begun.
struct SpellEffectState {
    Task<data::DataResult<LoadedVisual>> task;
    std::optional<LoadedVisual> visual{};
    std::vector<int> fired{};
    std::vector<PartEntry> parts{};
    std::vector<PendingModel> pending{};
    std::optional<Entity> missile{};
    // Set by an arriving missile, or by the release when there is none.
    bool impact = false;
};

/// Component of a missile's model.
struct Missile {
    Entity owner;
    Entity target;
    std::int32_t destination = -1;
    float speed = 0.0f;
};

data::DataResult<LoadedVisual> load_spell_visual(const data::GameData& tables, std::uint32_t id) {
    VELDRA_TRY(auto info, tables.spell_visual(id));
    LoadedVisual visual{std::move(info)};
    for (const auto& event : visual.info.events) {
        // Events may share a kit, which is loaded once. One kit that fails makes the whole visual
        // fail.
        if (visual.kits.contains(event.kit_id)) continue;
        VELDRA_TRY(auto kit, tables.spell_visual_kit(event.kit_id));
        visual.kits.emplace(event.kit_id, std::move(kit));
    }
    return visual;
}

bool contains(const std::vector<int>& stages, int wanted) {
    return std::ranges::find(stages, wanted) != stages.end();
}

/// One frame of one loaded spell visual.
struct Cast {
    Entity entity;
    const SpellEffect& effect;
    SpellEffectState& state;
    KitSpawner& spawner;
    const ActorPlaces& places;

    void advance(float delta) {
        const std::vector<int> begun = fire_stages();
        for (const auto& event : state.visual->info.events) {
            if (contains(begun, event.start_event)) play_event(event);
        }
        // Launch and release begin in the same frame when there is a missile. Launch has to be
        // tested first, or the impact would be set before the missile has flown.
        if (contains(begun, stage::launch)) {
            state.missile = launch_missile(*state.visual->info.missile);
        } else if (contains(begun, stage::release)) {
            state.impact = true;
        }
        // Delayed models take the default entry and so run 2.5 s from the moment they spawn.
        for (const Entity model : spawner.spawn_due_models(state.pending, owner(), delta))
            state.parts.push_back({model});
        run_timers(delta);
        if (contains(state.fired, stage::impact) && state.parts.empty() && state.pending.empty()) {
            spawner.commands.despawn(entity);
        }
    }

    [[nodiscard]] KitOwner owner() const { return {entity, effect.caster, effect.target, model_seconds}; }

    // Returns the stages that begin in this frame. `effect.cast` is read anew each time, so the
    // release can also come later than the wind-up. A spell released at once without a missile
    // fires 1, 2 and 3 in its first frame and sets `impact`; 5 and 6 follow in the next.
    std::vector<int> fire_stages() {
        const std::pair<int, bool> due[] = {
            {stage::wind_up, true},
            {stage::wind_up_end, effect.cast},
            {stage::release, effect.cast},
            {stage::launch, effect.cast && state.visual->info.missile},
            {stage::flight_end, state.impact},
            {stage::impact, state.impact},
        };
        std::vector<int> begun;
        for (const auto& [number, is_due] : due) {
            if (!is_due || contains(state.fired, number)) continue;
            state.fired.push_back(number);
            begun.push_back(number);
        }
        // Ends parts of earlier frames before the new events spawn theirs.
        despawn_parts([&](const PartEntry& part) { return contains(begun, part.until); });
        return begun;
    }

    void play_event(const data::SpellVisualEventInfo& event) {
        const auto found = state.visual->kits.find(event.kit_id);
        if (found == state.visual->kits.end()) return;
        const data::SpellVisualKitInfo& kit = found->second;
        const Entity anchor = event.target_type == on_caster ? effect.caster : effect.target;
        // The event is then lost for good, since its stage does not begin again.
        if (!spawner.exists(anchor)) return;
        logger.debug("spell visual {}: stage {} kit {} on {}: {} models, {} sounds, anims {}", effect.visual,
                     event.start_event, event.kit_id, anchor, kit.models.size(), kit.sound_kits.size(),
                     debug_text(kit.anims));

        // With wind-up and wind-up end both fired in the first frame, an event from 1 to 2 has
        // missed its end, and its models run on the timer instead.
        const bool ends_later = event.end_event != 0 && !contains(state.fired, event.end_event);
        for (const Entity model : spawner.spawn_models(kit, anchor, owner(), state.pending))
            state.parts.push_back({model, ends_later ? event.end_event : stage::timed});
        for (const std::uint32_t sound : kit.sound_kits)
            state.parts.push_back({spawner.spawn_kit_sound(sound, anchor), stage::timed, sound_seconds});
        spawner.play_kit_anims(kit.anims, anchor);
    }

    Entity launch_missile(const data::SpellMissileInfo& info) {
        // Falls back to 1.5 above the caster, and to the world origin when the caster is gone.
        const Vec3 start = places.point_on(effect.caster, info.attachment, launch_height).value_or(Vec3(0.0f));
        const Entity missile =
            spawner.commands.spawn(ModelRequest::m2(info.model), Transform::from_translation(start),
                                   Missile{entity, effect.target, info.destination_attachment, info.speed});
        if (info.sound_entries != 0) spawner.spawn_kit_sound(info.sound_entries, missile);
        logger.debug("spell visual {}: missile {} from {}", effect.visual, info.model, vector_text(start));
        return missile;
    }

    void run_timers(float delta) {
        for (PartEntry& part : state.parts) {
            // After the impact no part waits for a stage any longer.
            if (state.impact) part.until = stage::timed;
            // The timer stood still while the part waited for a stage, so it has its full time
            // after the impact.
            if (part.until == stage::timed) part.timer -= delta;
        }
        despawn_parts([](const PartEntry& part) { return part.timer <= 0.0f; });
    }

    void despawn_parts(auto is_over) {
        // `std::erase_if` asks once for each part, so the despawn in the predicate is not
        // repeated.
        std::erase_if(state.parts, [&](const PartEntry& part) {
            const bool over = is_over(part);
            if (over) spawner.commands.despawn(part.entity);
            return over;
        });
    }
};

// The filter keeps a visual from being loaded twice; without an install the effects wait
// unchanged.
void start_spell_effects(Commands commands, Query<Entity, const SpellEffect, Without<SpellEffectState>> effects,
                         const Install* install) {
    if (!install) return;
    for (auto [entity, effect] : effects) {
        auto task = spawn_task([tables = install->data, id = effect.visual] { return load_spell_visual(*tables, id); });
        commands.entity(entity).insert(SpellEffectState{std::move(task)});
    }
}

void progress_spell_effects(Query<Entity, const SpellEffect, SpellEffectState> effects, KitSpawner spawner,
                            ActorPlaces places, const GameClock& clock) {
    for (auto [entity, effect, state] : effects) {
        if (auto loaded = state.task.poll(); loaded && *loaded) {
            state.visual = std::move(**loaded);
        } else if (loaded) {
            logger.warn("spell visual {}: {}", effect.visual, loaded->error().text());
            spawner.commands.despawn(entity);
        }
        if (state.visual) Cast{entity, effect, state, spawner, places}.advance(clock.delta());
    }
}

void fly_missiles(Commands commands, Query<Entity, const Missile, Transform> missiles, Query<SpellEffectState> casts,
                  ActorPlaces places, const GameClock& clock) {
    for (auto [entity, missile, transform] : missiles) {
        // A missing target makes the missile's own place the aim; the distance is then 0 and it
        // arrives at once.
        const Vec3 aim =
            places.point_on(missile.target, missile.destination, aim_height).value_or(transform.translation);
        const Vec3 offset = aim - transform.translation;
        const float distance = glm::length(offset);
        const float step = missile.speed * clock.delta();
        // Arrives when the next step would reach or pass the aim: with a step of 1, a missile 0.9
        // away has arrived and one 3 away moves on. Inside the branch the distance is above 0.4,
        // so the division never meets zero.
        if (std::max(step, arrival_distance) < distance) {
            transform.translation += offset / distance * step;
            transform.look_to(offset);
            continue;
        }
        commands.despawn(entity);
        logger.debug("missile arrived at {}", vector_text(transform.translation));
        // The cast may have been despawned while the missile flew.
        if (SpellEffectState* state = casts.get(missile.owner)) {
            state->missile.reset();
            state->impact = true;
        }
    }
}

} // namespace
} // namespace spells

void SpellEffectsPlugin::build(App& app) {
    using namespace spells;
    app.add_plugin<RenderStepsPlugin>();
    // `fly_missiles` runs after the casts, so an impact it sets fires its stages in the next
    // frame.
    app.add(Update,
            chain(start_spell_effects, progress_spell_effects, fly_missiles, play_kit_effects, clean_up_effect_parts)
                .in_set(RenderStep::SpellEffects));
    app.add(Update, chain(start_kit_anims, advance_positioned).in_set(RenderStep::KitParts));
}

} // namespace veldra::render
