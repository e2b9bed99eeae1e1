#include "race/effect_models.hpp"
#include "race/race_systems.hpp"
#include "veldra-render/actors/collision/collider.hpp"
#include "veldra-render/models/install.hpp"

#include <tuple>

namespace halvoria::race {
namespace {

/// Far below every course, where no camera of the race looks and no racer falls.
constexpr Vec3 out_of_sight{0.0f, -5000.0f, 0.0f};

/// Tells the models apart that the effects ask for, so that each is prepared once.
std::tuple<std::size_t, std::uint32_t, std::uint32_t> model_key(const render::ModelRequest& request) {
    using Request = render::ModelRequest;
    const std::size_t form = request.form.index();
    if (const auto* m2 = std::get_if<Request::M2>(&request.form)) return {form, m2->file, 0};
    if (const auto* item = std::get_if<Request::ItemModel>(&request.form))
        return {form, item->model, item->texture.value_or(0)};
    if (const auto* creature = std::get_if<Request::Creature>(&request.form)) return {form, creature->display, 0};
    return {form, 0, 0};
}

/// The models that the abilities of these loadouts show, each once.
std::vector<render::ModelRequest> effect_models_of(const data::GameData& data, const combat::AbilityList& abilities,
                                                   const std::vector<combat::Loadout>& loadouts) {
    std::set<std::size_t> carried;
    for (const combat::Loadout& loadout : loadouts)
        carried.insert(loadout.slots.begin(), loadout.slots.end());
    EffectNeeds needs;
    for (const std::size_t ability : carried) {
        if (ability < abilities.list.size()) add_ability_needs(needs, data, abilities.list[ability]);
    }
    add_kit_needs(needs, data);
    std::set<std::tuple<std::size_t, std::uint32_t, std::uint32_t>> seen;
    std::vector<render::ModelRequest> models;
    for (render::ModelRequest& model : needs.models) {
        if (seen.insert(model_key(model)).second) models.push_back(std::move(model));
    }
    return models;
}

} // namespace

void spawn_prepared_effects(Commands commands, const Racers& racers, Query<const combat::Loadout> loadouts,
                            const combat::AbilityList* abilities, const render::Install* install, const RunMode& run) {
    // Only a picture drawn in every frame would halt at a shader compiled mid-race.
    if (run.draw != DrawMode::On || !abilities || !install || !install->data) return;
    std::vector<combat::Loadout> carried;
    for (const Entity racer : racers.list) {
        if (const combat::Loadout* loadout = loadouts.get(racer)) carried.push_back(*loadout);
    }
    for (render::ModelRequest& model : effect_models_of(*install->data, *abilities, carried)) {
        commands.spawn(std::move(model), Transform::from_translation(out_of_sight), Visibility::Inherited,
                       render::NoCollision{}, PreparedEffect{});
    }
}

bool prepared_effects_loaded(
    const Query<Has<render::ModelSpawned>, Has<render::ModelFailed>, With<PreparedEffect>>& effects) {
    for (auto [spawned, failed] : effects) {
        if (!spawned && !failed) return false;
    }
    return true;
}

void let_prepared_effects_go(Commands commands, Query<Entity, With<PreparedEffect>> effects, const RaceClock& clock) {
    // The curtain lifts with the countdown's first tick.
    if (!clock.countdown) return;
    for (auto [entity] : effects)
        commands.despawn(entity);
}

} // namespace halvoria::race
