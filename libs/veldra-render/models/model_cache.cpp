#include "veldra-render/models/model_cache.hpp"

#include "veldra-base/log.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/models/assembly.hpp"
#include "veldra-render/models/character.hpp"
#include "veldra-render/models/model_assets.hpp"
#include "veldra-render/models/model_geometry.hpp"
#include "veldra-render/steps.hpp"

#include <algorithm>
#include <iterator>

namespace veldra::render {
namespace {

constexpr Logger logger{"veldra_render::loading"};

/// Models whose meshes and images are made in one frame. Higher, and streaming a site stutters.
constexpr int most_prepared_per_frame = 24;
/// Models spawned in one frame, prepared before or not: a tile's decoration arrives over a few frames, not in one.
constexpr int most_spawned_per_frame = 64;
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

void answer_request(EntityCommands requester, const ModelAssets& assets, const std::shared_ptr<const M2Data>& model) {
    for (const ItemAttachment& attachment : model->item_attachments) {
        request_item(requester, attachment);
    }
    const auto root = spawn_m2_model(requester.commands(), assets, model, Transform::from_scale(Vec3(model->scale)));
    root.set_parent(requester);
    requester.insert(ModelSpawned{root});
}

/// True once the request is answered.
bool serve_custom(EntityCommands requester, const ModelRequest& request, const Install& install, ModelCache& cache,
                  const ModelAssets& assets) {
    Task<ModelResult>& task = cache.loading_custom[requester.id()];
    if (!task) {
        task = start_load(install, request);
        return false;
    }
    const std::optional<ModelResult> result = task.poll();
    if (!result) return false;
    cache.loading_custom.erase(requester.id());
    if (*result) {
        answer_request(requester, assets, **result);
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

/// The requests that may be answered or must start a load in this frame, oldest first: those that ask anew, those
/// whose model has just loaded or failed, and those that were held back in the last frame. A request whose model is
/// still loading has nothing to do, and the thousands of a site that streams in are not walked.
std::vector<Entity> requests_to_serve(const Waiting& waiting, const Asking& asking, std::span<const ModelKey> finished,
                                      WaitingRequests& known) {
    std::vector<Entity> serve = std::exchange(known.again, {});
    asking.note(serve);
    for (const ModelKey& key : finished) {
        auto found = known.by_load.find(key);
        if (found == known.by_load.end()) continue;
        serve.insert(serve.end(), found->second.begin(), found->second.end());
        known.by_load.erase(found);
    }
    std::erase_if(serve, [&](Entity entity) { return !waiting.contains(entity); });
    std::ranges::sort(serve, [&](Entity first, Entity second) { return waiting.spawned_before(first, second); });
    const auto repeated = std::ranges::unique(serve);
    serve.erase(repeated.begin(), repeated.end());
    return serve;
}

void request_models(const Install* install, ModelCache& cache, ModelAssets assets, Waiting waiting,
                    Query<Entity, Changed<ModelRequest>> changed, Removed<ModelSpawned> unspawned,
                    Removed<ModelFailed> unfailed, Commands commands, Local<WaitingRequests> known) {
    const Asking asking{changed, unspawned, unfailed};
    if (!install) {
        // Until the data are open, what asks for a model is only noted: the next run no longer sees it as asking.
        asking.note(known->again);
        return;
    }
    const std::vector<ModelKey> finished = collect_finished_loads(cache);
    erase_if(cache.loading_custom, [&](const auto& load) { return !waiting.contains(load.first); });

    int prepared = 0;
    int spawned = 0;
    for (const Entity entity : requests_to_serve(waiting, asking, finished, *known)) {
        const ModelRequest& request = *waiting.get<const ModelRequest>(entity);
        const EntityCommands requester = commands.entity(entity);
        const std::optional<ModelKey> key = ModelKey::of(request);
        if (!key) {
            if (!serve_custom(requester, request, *install, cache, assets)) known->again.push_back(entity);
        } else if (const auto* model = find_value(cache.ready, *key)) {
            // Once the frame has spawned its share, the rest wait without being looked at more closely.
            if (spawned < most_spawned_per_frame &&
                (assets.shared.models.contains(model->get()) || prepared++ < most_prepared_per_frame)) {
                ++spawned;
                answer_request(requester, assets, *model);
            } else {
                known->again.push_back(entity);
            }
        } else if (const std::string* error = find_value(cache.failed, *key)) {
            requester.insert(ModelFailed{*error});
        } else {
            if (!cache.loading.contains(*key)) cache.loading.emplace(*key, start_load(*install, request));
            known->by_load[*key].push_back(entity);
        }
    }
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
