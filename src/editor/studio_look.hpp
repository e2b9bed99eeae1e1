// The studio that draws the editor's pictures of models, and turns the model under the pointer for the hover card.
#pragma once

#include "editor/pictures.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-render/models/m2_model.hpp"
#include "veldra-render/models/model_request.hpp"

#include <optional>

namespace halvoria::editor {

/// Frames that a model stands before a camera frames it.
inline constexpr std::uint32_t studio_settle_frames = 4;
/// Frames that a tile's camera draws before its model goes.
inline constexpr std::uint32_t studio_draw_frames = 48;
/// Frames after which a model that never shows a mesh box is given up.
inline constexpr std::uint32_t studio_patience_frames = 604;
/// Radians a second.
inline constexpr float preview_turn_rate = 0.6f;

/// Where the model of a slot stands, and the preview's, far below the world and apart.
Vec3 studio_place(std::size_t slot);
inline constexpr Vec3 preview_place{2400.0f, -2400.0f, 0.0f};

/// What the studio reads of its models.
struct StudioModels {
    using Params = SystemParams<Query<const render::ModelSpawned>, Query<const render::ModelFailed>,
                                Query<const Children>, Query<const render::RestBounds, const GlobalTransform>>;
    Query<const render::ModelSpawned> spawned;
    Query<const render::ModelFailed> failed;
    Query<const Children> children;
    Query<const render::RestBounds, const GlobalTransform> bounds;

    /// The world box around every mesh below the model as it stands at rest; nothing while none has one. A figure's
    /// culling box also holds the reach of its every animation, and a picture fitted to that shows it small.
    std::optional<Aabb> bounds_of(Entity model) const;
};

/// System, in the editor after its display: starts and ends the renders of queued pictures, and turns the preview.
void studio_look(const RealClock& clock, Pictures& pictures, StudioModels models,
                 Query<Mut<Transform>, With<StudioPart>> places, Query<Mut<Camera>, With<StudioPart>> cameras,
                 Commands commands);

/// System, on leaving the editor, for a test run too: the studio works only there, and what it had in hand would
/// otherwise stand, held and drawn by its cameras every frame, until the editor is opened again. The pictures it had
/// not finished wait at the front of the queue, so that each is still drawn once.
void close_studio(Pictures& pictures, Query<Mut<Camera>, With<StudioPart>> cameras, Commands commands);

} // namespace halvoria::editor
