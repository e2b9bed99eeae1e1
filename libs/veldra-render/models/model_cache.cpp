#include "veldra-render/models/model_cache.hpp"

#include "veldra-base/log.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/scene/scene_plugin.hpp"
#include "veldra-render/actors/collision/collider.hpp"
#include "veldra-render/models/assembly.hpp"
#include "veldra-render/models/character.hpp"
#include "veldra-render/models/model_assets.hpp"
#include "veldra-render/models/model_geometry.hpp"
#include "veldra-render/models/prepared_model.hpp"
#include "veldra-render/steps.hpp"
#include "veldra-render/view_covered.hpp"

#include <algorithm>
#include <iterator>

namespace veldra::render {
namespace {

constexpr Logger logger{"veldra_render::loading"};

/// Models whose meshes and images are made in one frame. Higher, and streaming a site stutters.
constexpr std::size_t most_prepared_per_frame = 24;
/// Models spawned in one frame, prepared before or not: a tile's decoration arrives over a few frames, not in one.
constexpr std::size_t most_spawned_per_frame = 64;
/// Seconds between two searches for idle models.
constexpr float idle_check_interval = 2.0f;
/// Seconds that an unused model is kept. Lower, and a spell that is cast now and then loads anew each time.
constexpr float idle_lifetime = 20.0f;

struct Assemble {
    const Install& install;

    Loaded<M2Data> file(std::uint32_t id, const M2Options& options) const {
        return assemble_m2(install.storage(), install.texture_cache, id, options);
    }

    auto operator()(const ModelRequest::Creature& form) const {
        return assemble_creature_display(install, form.display);
    }
    auto operator()(const ModelRequest::Item& form) const { return assemble_item_display(install, form.display); }
    auto operator()(const CharacterLook& look) const { return build_character(install, look); }
    auto operator()(const ModelRequest::M2& form) const { return file(form.file, {}); }
    auto operator()(const ModelRequest::ItemModel& form) const {
        return file(form.model, {.object_texture = form.texture});
    }
    auto operator()(const ModelRequest::Solid& form) const { return file(form.file, {.solid = true}); }
    auto operator()(const ModelRequest::Custom& form) const { return file(form.file, form.options); }
};

Task<ModelResult> start_load(const Install& install, const ModelRequest& request) {
    return spawn_task([install, request] { return load_model(install, request); });
}

/// The keys whose loads ended.
std::vector<ModelKey> collect_finished_loads(ModelCache& cache) {
    std::vector<ModelKey> finished;
    for (auto& [key, task] : cache.loading) {
        std::optional<ModelResult> result = task.poll();
        if (!result) continue;
        finished.push_back(key);
        if (*result) {
            logger.info("{} ready", key.text());
            cache.ready[key] = **std::move(result);
        } else {
            logger.error("{}", result->error());
            cache.failed[key] = result->error();
        }
    }
    std::erase_if(cache.loading, [](const auto& load) { return !load.second; });
    return finished;
}

void request_item(EntityCommands wearer, const ItemAttachment& attachment) {
    const EntityCommands item = wearer.spawn_child(ModelRequest::item_model(attachment.model, attachment.texture),
                                                   AttachedTo{wearer, attachment.hand_point});
    if (attachment.sheath_point) item.insert(Wielded{attachment.hand_point, *attachment.sheath_point});
    for (const data::ItemVisualEffect& effect : attachment.effects) {
        item.spawn_child(ModelRequest::item_model(effect.model), AttachedTo{item, effect.attachment},
                         Transform::from_scale(Vec3(effect.scale)));
    }
}

/// The colliders of the models that a frame spawns, to be placed on a loading thread for the places that the models
/// are to have while the main thread goes on with the frame.
class ArrivingColliders {
public:
    ArrivingColliders(const Query<const ChildOf>& parents, const Query<const Transform>& transforms)
        : parents_(parents), transforms_(transforms) {}

    void note(Entity requester, Entity root, const Transform& root_place,
              const std::shared_ptr<const std::vector<Triangle>>& triangles) {
        if (!triangles) return;
        const Mat4 to_world = (propagated_transform(requester, parents_, transforms_) * root_place).matrix();
        shapes_.push_back({root, triangles, to_world});
        triangles_ += triangles->size();
    }

    void begin_placing(CollidersPlacedAhead* ahead) {
        if (ahead && triangles_ >= least_triangles_ahead) ahead->begin(std::move(shapes_));
    }

private:
    /// Fewer triangles than this take less time to place, at about 0.1 us each, than handing them to a loading thread.
    static constexpr std::size_t least_triangles_ahead = 1024;

    const Query<const ChildOf>& parents_;
    const Query<const Transform>& transforms_;
    std::vector<CollidersPlacedAhead::Shape> shapes_;
    std::size_t triangles_ = 0;
};

void answer_request(EntityCommands requester, const ModelAssets& assets, const std::shared_ptr<const M2Data>& model,
                    ArrivingColliders& colliders) {
    for (const ItemAttachment& attachment : model->item_attachments) {
        request_item(requester, attachment);
    }
    const Transform root_place = Transform::from_scale(Vec3(model->scale));
    const auto root = spawn_m2_model(requester.commands(), assets, model, root_place);
    root.set_parent(requester);
    requester.insert(ModelSpawned{root});
    colliders.note(requester.id(), root.id(), root_place, prepared_model(assets, model)->collider);
}

/// True once the request is answered.
bool serve_custom(EntityCommands requester, const ModelRequest& request, const Install& install, ModelCache& cache,
                  const ModelAssets& assets, ArrivingColliders& colliders) {
    Task<ModelResult>& task = cache.loading_custom[requester.id()];
    if (!task) {
        task = start_load(install, request);
        return false;
    }
    const std::optional<ModelResult> result = task.poll();
    if (!result) return false;
    cache.loading_custom.erase(requester.id());
    if (*result) {
        answer_request(requester, assets, **result, colliders);
    } else {
        logger.error("model {}: {}", std::get<ModelRequest::Custom>(request.form).file, result->error());
        requester.insert(ModelFailed{result->error()});
    }
    return true;
}

using Waiting = Query<Entity, const ModelRequest, Without<ModelSpawned, ModelFailed>>;

/// What asks to be looked at again: a request that is new or changed, or one whose answer was taken away.
struct Asking {
    const Query<Entity, Changed<ModelRequest>>& changed;
    const Removed<ModelSpawned>& unspawned;
    const Removed<ModelFailed>& unfailed;

    void note(std::vector<Entity>& entities) const {
        for (auto [entity] : changed)
            entities.push_back(entity);
        std::ranges::copy(unspawned.read(), std::back_inserter(entities));
        std::ranges::copy(unfailed.read(), std::back_inserter(entities));
    }
};

/// Takes a held request out of its list, where it is still kept.
void release_held(WaitingRequests& known, Entity entity) {
    const auto kept = known.held_under.find(entity);
    if (kept == known.held_under.end()) return;
    const auto group = known.held.find(kept->second);
    std::erase(group->second, entity);
    if (group->second.empty()) known.held.erase(group);
    known.held_under.erase(kept);
}

/// The requests that may be answered or must start a load in this frame, oldest first: those that ask anew, those
/// whose model has just loaded or failed, those that wait for a load of their own, and those held back for a model
/// that has since been forgotten. A request whose model is still loading has nothing to do, and neither the thousands
/// of a site that streams in nor those held back for a ready model are walked here.
std::vector<Entity> requests_to_serve(const Waiting& waiting, const Asking& asking, std::span<const ModelKey> finished,
                                      const ModelCache& cache, WaitingRequests& known) {
    std::vector<Entity> serve = std::exchange(known.again, {});
    asking.note(serve);
    for (const ModelKey& key : finished) {
        auto found = known.by_load.find(key);
        if (found == known.by_load.end()) continue;
        serve.insert(serve.end(), found->second.begin(), found->second.end());
        known.by_load.erase(found);
    }
    // One that asks anew is served as a new one, whatever it was held back for.
    for (const Entity entity : serve)
        release_held(known, entity);
    for (auto group = known.held.begin(); group != known.held.end();) {
        if (cache.ready.contains(group->first)) {
            ++group;
            continue;
        }
        for (const Entity entity : group->second)
            known.held_under.erase(entity);
        serve.insert(serve.end(), group->second.begin(), group->second.end());
        group = known.held.erase(group);
    }
    std::erase_if(serve, [&](Entity entity) { return !waiting.contains(entity); });
    std::ranges::sort(serve, [&](Entity first, Entity second) { return waiting.spawned_before(first, second); });
    const auto repeated = std::ranges::unique(serve);
    serve.erase(repeated.begin(), repeated.end());
    return serve;
}

/// What a frame may still make and spawn. Requests take it in the order in which they were spawned.
struct FrameBudget {
    std::size_t most_prepared = most_prepared_per_frame;
    std::size_t most_spawned = most_spawned_per_frame;
    std::size_t prepared = 0;
    std::size_t spawned = 0;

    static FrameBudget of(const ViewCovered* covered) {
        return {.most_prepared = hand_over_budget(most_prepared_per_frame, covered),
                .most_spawned = hand_over_budget(most_spawned_per_frame, covered)};
    }

    bool is_spent() const { return spawned >= most_spawned; }

    /// Whether a request for the model may be answered now; if so, it is counted.
    bool admits(const SharedModelAssets& shared, const M2Data* model) {
        if (is_spent()) return false;
        if (!shared.models.contains(model) && prepared++ >= most_prepared) return false;
        ++spawned;
        return true;
    }
};

/// Where the frame's walk stands in the requests held back for one ready model.
struct HeldPlace {
    std::vector<Entity>* entities;
    const std::shared_ptr<const M2Data>* model;
    /// Those before it are answered or gone.
    std::size_t next = 0;
};

/// The requests held back for ready models, walked in spawn order together with the frame's other requests. Only the
/// first of each model's list is looked at: once the budget refuses a model, it refuses all requests for it for the
/// rest of the frame, and once it is spent, none is looked at.
class HeldRequests {
    Entity head(std::size_t place) const { return (*places_[place].entities)[places_[place].next]; }

    /// Steps past the requests that no longer wait; false if none is left.
    bool skip_gone(HeldPlace& place) {
        std::vector<Entity>& entities = *place.entities;
        for (; place.next < entities.size() && !waiting_.contains(entities[place.next]); ++place.next)
            known_.held_under.erase(entities[place.next]);
        return place.next < entities.size();
    }

    auto spawned_before() const {
        return [this](Entity first, Entity second) { return waiting_.spawned_before(first, second); };
    }
    /// The heap's order, which puts the oldest head on top.
    auto later() const {
        return [this](std::size_t first, std::size_t second) {
            return waiting_.spawned_before(head(second), head(first));
        };
    }

public:
    HeldRequests(WaitingRequests& known, const ModelCache& cache, const Waiting& waiting, FrameBudget& budget)
        : known_(known), waiting_(waiting), budget_(budget) {
        places_.reserve(known.held.size());
        for (auto& [key, entities] : known.held) {
            places_.push_back({&entities, find_value(cache.ready, key)});
            if (skip_gone(places_.back())) open_.push_back(places_.size() - 1);
        }
        std::ranges::make_heap(open_, later());
    }

    HeldRequests(const HeldRequests&) = delete;
    HeldRequests& operator=(const HeldRequests&) = delete;

    /// Takes the answered and the gone out of the lists, and puts those that `hold` was given in.
    void keep() {
        for (HeldPlace& place : places_)
            place.entities->erase(place.entities->begin(),
                                  place.entities->begin() + static_cast<std::ptrdiff_t>(place.next));
        for (auto& [key, entities] : newly_held_) {
            std::vector<Entity>& kept = known_.held[key];
            std::erase_if(kept, [&](Entity entity) {
                if (waiting_.contains(entity)) return false;
                known_.held_under.erase(entity);
                return true;
            });
            std::vector<Entity> merged;
            merged.reserve(kept.size() + entities.size());
            std::ranges::merge(kept, entities, std::back_inserter(merged), spawned_before());
            kept = std::move(merged);
        }
        std::erase_if(known_.held, [](const auto& group) { return group.second.empty(); });
    }

    /// Whether the oldest held request that the budget may still admit was spawned before `entity`; with no entity,
    /// whether there is one at all.
    bool comes_before(std::optional<Entity> entity) const {
        return !open_.empty() && !budget_.is_spent() &&
               (!entity || waiting_.spawned_before(head(open_.front()), *entity));
    }

    /// Answers the oldest held request that the budget may still admit, if it admits it now.
    void serve_first(const ModelAssets& assets, ArrivingColliders& colliders, Commands commands) {
        std::ranges::pop_heap(open_, later());
        HeldPlace& place = places_[open_.back()];
        if (!budget_.admits(assets.shared, place.model->get())) {
            open_.pop_back();
            return;
        }
        const Entity entity = head(open_.back());
        answer_request(commands.entity(entity), assets, *place.model, colliders);
        known_.held_under.erase(entity);
        ++place.next;
        if (skip_gone(place)) {
            std::ranges::push_heap(open_, later());
        } else {
            open_.pop_back();
        }
    }

    /// Holds back a request whose model is ready, to be answered in a later frame.
    void hold(const ModelKey& key, Entity entity) {
        newly_held_[key].push_back(entity);
        known_.held_under.emplace(entity, key);
    }

private:
    WaitingRequests& known_;
    const Waiting& waiting_;
    FrameBudget& budget_;
    std::vector<HeldPlace> places_;
    /// A heap of the places that have requests left and whose model the budget has not refused in this frame.
    std::vector<std::size_t> open_;
    /// Each list in spawn order.
    std::map<ModelKey, std::vector<Entity>> newly_held_;
};

void serve_request(Entity entity, const Install& install, ModelCache& cache, const ModelAssets& assets,
                   const Waiting& waiting, FrameBudget& budget, HeldRequests& held, WaitingRequests& known,
                   ArrivingColliders& colliders, Commands commands) {
    const ModelRequest& request = *waiting.get<const ModelRequest>(entity);
    const EntityCommands requester = commands.entity(entity);
    const std::optional<ModelKey> key = ModelKey::of(request);
    if (!key) {
        if (!serve_custom(requester, request, install, cache, assets, colliders)) known.again.push_back(entity);
    } else if (const auto* model = find_value(cache.ready, *key)) {
        if (budget.admits(assets.shared, model->get())) {
            answer_request(requester, assets, *model, colliders);
        } else {
            held.hold(*key, entity);
        }
    } else if (const std::string* error = find_value(cache.failed, *key)) {
        requester.insert(ModelFailed{*error});
    } else {
        if (!cache.loading.contains(*key)) cache.loading.emplace(*key, start_load(install, request));
        known.by_load[*key].push_back(entity);
    }
}

void request_models(const Install* install, ModelCache& cache, ModelAssets assets, Waiting waiting,
                    Query<Entity, Changed<ModelRequest>> changed, Removed<ModelSpawned> unspawned,
                    Removed<ModelFailed> unfailed, Query<const ChildOf> parents, Query<const Transform> transforms,
                    CollidersPlacedAhead* placed_ahead, const ViewCovered* covered, Commands commands,
                    Local<WaitingRequests> known) {
    const Asking asking{changed, unspawned, unfailed};
    if (!install) {
        // Until the data are open, what asks for a model is only noted: the next run no longer sees it as asking.
        asking.note(known->again);
        return;
    }
    const std::vector<ModelKey> finished = collect_finished_loads(cache);
    erase_if(cache.loading_custom, [&](const auto& load) { return !waiting.contains(load.first); });

    const std::vector<Entity> serve = requests_to_serve(waiting, asking, finished, cache, *known);
    FrameBudget budget = FrameBudget::of(covered);
    HeldRequests held(*known, cache, waiting, budget);
    ArrivingColliders colliders(parents, transforms);
    for (auto next = serve.begin(); next != serve.end() || held.comes_before(std::nullopt);) {
        if (held.comes_before(next == serve.end() ? std::nullopt : std::optional(*next))) {
            held.serve_first(assets, colliders, commands);
        } else {
            serve_request(*next++, *install, cache, assets, waiting, budget, held, *known, colliders, commands);
        }
    }
    held.keep();
    colliders.begin_placing(placed_ahead);
}

/// The models that nothing but the two caches holds.
std::vector<const M2Data*> unused_models(const ModelCache& cache, const SharedModelAssets& shared) {
    // For each model, its holders outside the caches.
    HashMap<const M2Data*, long> users;
    const auto discount = [&](const std::shared_ptr<const M2Data>& model) -> long& {
        return --users.try_emplace(model.get(), model.use_count()).first->second;
    };
    for (const auto& [key, model] : cache.ready) {
        discount(model);
    }
    for (const auto& [address, entry] : shared.models) {
        discount(entry.model) += entry.prepared.use_count() - 1;
    }

    std::vector<const M2Data*> unused;
    for (const auto& [model, count] : users) {
        if (count == 0) unused.push_back(model);
    }
    return unused;
}

struct IdleModels {
    float since_check = 0.0f;
    HashMap<const M2Data*, float> seconds;
};

void forget_idle_models(const GameClock& clock, ModelCache& cache, SharedModelAssets& shared, Local<IdleModels> idle) {
    idle->since_check += clock.delta();
    if (idle->since_check < idle_check_interval) return;
    const float elapsed = std::exchange(idle->since_check, 0.0f);

    auto idle_before = std::exchange(idle->seconds, {});
    HashSet<const M2Data*> forgotten;
    for (const M2Data* model : unused_models(cache, shared)) {
        const float seconds = idle_before[model] + elapsed;
        if (seconds < idle_lifetime) {
            idle->seconds[model] = seconds;
        } else {
            forgotten.insert(model);
        }
    }

    // A model's textures went into its prepared assets, so the two must go together.
    const std::size_t cached_before = cache.ready.size();
    std::vector<std::shared_ptr<const M2Data>> going;
    std::erase_if(cache.ready, [&](const auto& entry) {
        if (!forgotten.contains(entry.second.get())) return false;
        going.push_back(entry.second);
        return true;
    });
    erase_if(shared.models, [&](const auto& entry) {
        if (!forgotten.contains(entry.first)) return false;
        going.push_back(entry.second.model);
        return true;
    });
    erase_if(shared.images, [](const auto& entry) { return entry.second.use_count() == 1; });
    if (forgotten.empty()) return;
    // The last holders of plain data, made on loading tasks as well: a site's worth of models is thousands of bones,
    // tracks and vertices, and freeing them held a frame for several milliseconds.
    spawn_task([going = std::move(going)] { (void)going; }).detach();
    logger.debug("models: {} unused forgotten ({} cached before, {} now)", forgotten.size(), cached_before,
                 cache.ready.size());
}

} // namespace

ModelResult load_model(const Install& install, const ModelRequest& request) {
    Loaded<M2Data> model = std::visit(Assemble{install}, request.form);
    if (!model) return std::unexpected(model.error().text());
    model->geometry = PendingGeometry(model_geometry(*model));
    return std::make_shared<M2Data>(*std::move(model));
}

void ModelRequestPlugin::build(App& app) {
    app.add_plugin<RenderStepsPlugin>();
    app.init_resource<ModelCache, SharedModelAssets>();
    app.add(Update, chain(request_models, forget_idle_models).in_set(RenderStep::RequestModels));
}

} // namespace veldra::render
