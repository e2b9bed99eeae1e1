#pragma once

#include <optional>
#include <vector>

#include "veldra-data/spell_visual.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/models/attachments.hpp"

namespace veldra::render::spells {

/// Component of a kit model in world space: a chain of states moves it between caster and target.
struct Positioned {
    /// The model's own offset, turn and size.
    Transform base;
    std::vector<data::PositionerStateInfo> states;
    Entity caster;
    Entity target;
    float elapsed = 0.0f;
    /// Seconds that a state's length in percent refers to.
    float duration = 0.0f;
    /// Frozen when the unit of a rotation entry is first found missing.
    std::optional<Quat> cached_rotation{};
};

/// System parameter: where actors and their attachments are.
struct ActorPlaces {
    using Params = SystemParams<Query<const GlobalTransform>, AttachmentPoints>;

    /// The attachment's place; without it the point `height` above the actor. Nothing when the actor is gone.
    [[nodiscard]] std::optional<Vec3> point_on(Entity actor, std::int32_t attachment, float height) const;

    Query<const GlobalTransform> transforms;
    AttachmentPoints attachments;
};

void advance_positioned(Query<Positioned, Transform, Mut<Visibility>> models, ActorPlaces places,
                        const GameClock& clock);

} // namespace veldra::render::spells
