#pragma once

#include "veldra-base/hash_map.hpp"
#include "veldra-engine/ecs/entity.hpp"
#include "veldra-engine/tasks/task.hpp"
#include "veldra-render/models/model_key.hpp"

#include <expected>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace veldra {
class App;
}

namespace veldra::render {

struct Install;
struct M2Data;

/// An assembled model, or one line that says why there is none.
using ModelResult = std::expected<std::shared_ptr<const M2Data>, std::string>;

/// The body of a load task. Blocks; safe from any thread.
ModelResult load_model(const Install& install, const ModelRequest& request);

/// Resource: the models in memory and on their way there.
struct ModelCache {
    /// One that nothing has used for 20 seconds is forgotten.
    std::map<ModelKey, std::shared_ptr<const M2Data>> ready;
    /// For the rest of the run.
    std::map<ModelKey, std::string> failed;
    std::map<ModelKey, Task<ModelResult>> loading;
    /// By requester.
    HashMap<Entity, Task<ModelResult>> loading_custom;
};

/// What the request system keeps from frame to frame: the requests that wait for a load, by its key; those whose model
/// is ready but that the frame's budget held back, by its key, each list in spawn order; and those that are looked at
/// again in the next frame (waiting for a load of their own, or asking before the data were open).
struct WaitingRequests {
    std::map<ModelKey, std::vector<Entity>> by_load;
    std::map<ModelKey, std::vector<Entity>> held;
    /// The key that each held request is kept under.
    HashMap<Entity, ModelKey> held_under;
    std::vector<Entity> again;
};

/// Answers every `ModelRequest`, and forgets idle models.
struct ModelRequestPlugin {
    void build(App& app);
};

} // namespace veldra::render
