#pragma once

#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/ecs/system.hpp"
#include "veldra-engine/scene/transform.hpp"
#include "veldra-render/models/animator.hpp"
#include "veldra-render/models/model_request.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace veldra {
class App;
}

namespace veldra::render {

/// Component: the entity's `AttachedTo` has been dealt with, even if the point did not exist.
struct Attached {};

/// Component of a child of a model's root: its transform follows one bone.
struct OnBone {
    Transform offset;
    std::size_t bone = 0;
};

/// Where an attachment of the animator's model is now, in model space.
std::optional<Vec3> attachment_in_model(const M2Animator& animator, std::int32_t id);

/// System parameter: finds the attachments of actors, which are the entities that requested a model.
struct AttachmentPoints {
    using Actors = Query<const ModelSpawned>;
    using Models = Query<const M2Animator, const GlobalTransform>;
    using Params = SystemParams<Actors, Models>;

    /// In world space. Nothing for a negative id, an actor without a model, or a model without that attachment.
    std::optional<Vec3> attachment_point(Entity actor, std::int32_t id) const;

    Actors actors;
    Models models;
};

/// Hangs `AttachedTo` entities on their bones and keeps them there.
struct AttachmentPlugin {
    void build(App& app);
};

} // namespace veldra::render
