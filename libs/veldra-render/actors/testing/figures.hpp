#pragma once

#include "veldra-engine/ecs/commands.hpp"
#include "veldra-render/models/animator.hpp"
#include "veldra-render/models/m2_model.hpp"
#include "veldra-render/models/model_data.hpp"
#include "veldra-render/models/model_request.hpp"

namespace veldra::render::testing {

/// A model with one bone and these animations, each of which lasts 200 ms and moves at 3.5 units a second.
inline std::shared_ptr<M2Data> figure_with(std::initializer_list<std::uint16_t> animation_ids) {
    auto model = std::make_shared<M2Data>();
    model->bones.resize(1);
    auto& sequences = model->sources.emplace_back().sequences;
    for (const std::uint16_t id : animation_ids) {
        model->entries.push_back({0, sequences.size()});
        sequences.push_back({.id = id, .duration = 200, .move_speed = 3.5f});
    }
    return model;
}

/// Answers an entity's model request as the loader would, and returns the model's root.
inline Entity give_model(World& world, Entity actor, std::shared_ptr<const M2Data> model) {
    const Entity root = world.spawn(M2Model{model}, M2Animator(model, true), Transform{}, ChildOf{actor});
    world.insert(actor, ModelSpawned{root});
    return root;
}

} // namespace veldra::render::testing
