/*
 * Each model that appears gets one child entity per particle emitter, and a per-frame system steps
 * those children and turns their particles into quads. The quads go into a block of the shared
 * arena; the child's mesh follows from the block's capacity, and its tag carries the block's
 * start. The child's state ties the parts together: it remembers which block it owns, so growing
 * and removal can give it back. The frame system fills a scratch list, `show_quads` writes that to
 * the block, and `draw_live_quads` then sets what is drawn.
 */
#include "veldra-render/effects/particle_emitters.hpp"

#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/mesh.hpp"
#include "veldra-engine/render/mesh_instance.hpp"
#include "veldra-engine/render/mesh_pieces.hpp"
#include "veldra-render/effects/emitter_moment.hpp"
#include "veldra-render/effects/particle_quads.hpp"
#include "veldra-render/materials/materials_plugin.hpp"
#include "veldra-render/materials/particle_material.hpp"
#include "veldra-render/models/model_data.hpp"
#include "veldra-render/steps.hpp"

#include <bit>
#include <utility>

namespace veldra::render {
namespace {

using formats::ParticleEmitter;

// In quads. Growth rounds up to a power of two, so capacities stay powers of two when they start
// from one.
constexpr std::uint32_t first_capacity = 16;
/// An emitter whose model lies farther than this behind the camera is left as it is.
constexpr float reach_behind_camera = 25.0f;
/// Beyond this distance, emitters take turns over `distant_frames` frames.
constexpr float full_rate_range = 45.0f;
// Waiting emitters add up their time, so a turn covers the frames that were skipped.
constexpr std::uint32_t distant_frames = 3;

struct QuadStore {
    using Params = SystemParams<QuadArena&, QuadMeshes&, Assets<Mesh>&>;

    QuadArena& arena;
    QuadMeshes& shared_meshes;
    Assets<Mesh>& meshes;

    /// Gives the emitter a new block, and returns the components that draw it.
    std::pair<MeshInstance, MeshTag> allocate(ParticleEmitterState& state, std::uint32_t capacity) const {
        // The block is one slot larger than the capacity, and the calls that free it must pass the
        // same `capacity + 1`. Both fields are overwritten here, so an old block has to be freed
        // before this call.
        state.capacity = capacity;
        state.block_start = quad_block_alloc(arena, capacity + 1);
        return {MeshInstance{quad_block_for(shared_meshes, meshes, capacity)}, MeshTag{state.block_start}};
    }
};

// Each layer has five bits of the packed number, the lowest for layer 0. A value of 3137 gives
// textures 1, 2 and 3: 3137 % 32 = 1, 98 % 32 = 2, 3 % 32 = 3.
Handle<Image> layer_texture(const M2Model& model, const ParticleEmitter& emitter, unsigned layer) {
    constexpr unsigned index_bits = 5;
    return model_texture(model, (emitter.texture_packed >> (layer * index_bits)) % (1u << index_bits));
}

ParticleMaterial layered_material(const M2Model& model, const ParticleEmitter& emitter, const QuadArena& arena) {
    const AlphaMode alpha_mode = emitter_alpha_mode(emitter.blend_type, AlphaMode::Add);
    return {.params = {.color_scale = has_flag(emitter, ParticleFlag::Modulate4x) ? 4.0f : 2.0f,
                       .three_colors = has_flag(emitter, ParticleFlag::ThreeColors),
                       .alpha_test = alpha_mode == AlphaMode::Mask ? 0.5f : 1.0f / 255.0f},
            .base_texture = layer_texture(model, emitter, 0),
            .layer2_texture = layer_texture(model, emitter, 1),
            .layer3_texture = layer_texture(model, emitter, 2),
            .quads = arena.buffer(),
            .alpha_mode = alpha_mode};
}

// Only the first of the packed textures is used here. The last argument of `emitter_surface` says
// unlit, hence the negated flag.
QuadMaterial plain_material(const M2Model& model, const ParticleEmitter& emitter, const QuadArena& arena) {
    return {emitter_surface(layer_texture(model, emitter, 0), emitter_alpha_mode(emitter.blend_type, AlphaMode::Add),
                            !has_flag(emitter, ParticleFlag::Lit)),
            arena.buffer()};
}

void spawn_particle_emitters(OnAdd<M2Model> added, Query<const M2Model> models, QuadStore store,
                             Assets<QuadMaterial>& plain, Assets<ParticleMaterial>& layered, Commands commands) {
    const M2Model& model = *models.get(added.entity());
    for (std::size_t index = 0; index < model.data->particle_emitters.size(); ++index) {
        const ParticleEmitter& emitter = model.data->particle_emitters[index];
        ParticleEmitterState state{ParticleSwarm(emitter, index), index};
        // Has to come before the state is moved into the entity, since it writes the block into
        // that state.
        auto [mesh, tag] = store.allocate(state, first_capacity);
        // Without a piece, nothing is drawn until the first quads are.
        auto child =
            commands.spawn(std::move(state), std::move(mesh), tag, MeshPieces{}, NoFrustumCulling{}, NotShadowCaster{});
        // The two kinds of material live in different asset stores, so the component is added in a
        // second step.
        if (has_flag(emitter, ParticleFlag::MultiTexture)) {
            child.insert(MeshMaterial{layered.add(layered_material(model, emitter, store.arena))});
        } else {
            child.insert(MeshMaterial{plain.add(plain_material(model, emitter, store.arena))});
        }
        // The parent link is how the frame system gets from an emitter to its model's animation
        // and placement.
        child.set_parent(added.entity());
    }
}

// Runs while the component can still be read, and frees the block the emitter has by then, which
// may be a later one than it was spawned with.
void release_emitter_block(OnRemove<ParticleEmitterState> removed, Query<const ParticleEmitterState> emitters,
                           QuadArena& arena) {
    const ParticleEmitterState& state = *emitters.get(removed.entity());
    quad_block_free(arena, state.block_start, state.capacity + 1);
}

void show_quads(ParticleEmitterState& state, std::span<const Quad> quads, const QuadStore& store,
                EntityCommands entity) {
    // An empty list must still be written once after quads were shown, or `live` would keep the
    // old count and they would stay on screen.
    if (quads.empty() && state.live == 0) return;
    if (quads.size() > state.capacity) {
        // Freed first, because `allocate` replaces the start and capacity that identify the old
        // block. With 37 quads and a capacity of 16, the new capacity is 64 and the block has 65
        // slots. The mesh and tag must change with it.
        quad_block_free(store.arena, state.block_start, state.capacity + 1);
        auto [mesh, tag] = store.allocate(state, std::bit_ceil(static_cast<std::uint32_t>(quads.size())));
        entity.insert(std::move(mesh), tag);
    }
    write_quad_block(store.arena, state.block_start, state.capacity, quads);
    const auto live = quads.first(std::min<std::size_t>(quads.size(), state.capacity));
    state.live = static_cast<std::uint32_t>(live.size());
    state.corners = quad_corners_box(live);
}

/// The box lies in the world, so it follows the model in every frame, also in those that leave the quads as they were.
void draw_live_quads(const ParticleEmitterState& state, const GlobalTransform& place, MeshPieces& drawn) {
    if (state.live == 0) {
        drawn.pieces.clear();
    } else {
        drawn.pieces.assign(1, live_quads_piece(state.live, state.corners, place.matrix()));
    }
}

using Emitters = Query<Entity, ParticleEmitterState, const ChildOf, const GlobalTransform, MeshPieces>;

/// Particles are only drawn, so a run that shows nothing lets none fly.
void simulate_particle_emitters(const GameClock& clock, EmitterCamera cameras, EmitterModels models, Emitters emitters,
                                QuadStore store, Local<std::vector<Quad>> quads, Local<std::uint32_t> frame,
                                Commands commands, const NothingShown* unseen) {
    if (unseen) return;
    ++*frame;
    const GlobalTransform* camera = cameras.first();
    const Vec3 behind = camera ? camera->back() : Vec3(0.0f);

    // An early return leaves the block and its live count alone, so the quads of an earlier frame
    // go on being drawn.
    const auto advance = [&](Entity entity, ParticleEmitterState& state, Entity parent) {
        const auto model = models.get(parent);
        if (!model) return;
        auto [animator, place] = *model;
        if (state.emitter >= animator.model->particle_emitters.size()) return;
        const ParticleEmitter& emitter = animator.model->particle_emitters[state.emitter];

        // The list is shared by all emitters and frames to reuse its storage, so it must be
        // emptied for each.
        quads->clear();
        const Vec3 offset = place.translation() - camera->translation();
        if (length_squared(offset) > square(emitter_range)) {
            state.swarm.clear();
        } else {
            // Returns before time is added, so an emitter behind the camera stands still instead
            // of catching up later.
            if (dot(offset, behind) > reach_behind_camera) return;
            state.time_carry += std::min(clock.delta(), longest_emitter_step);
            // The entity's index spreads the turns. Index 7 runs in frame 2, as 9 % 3 is 0, waits
            // in frames 3 and 4, and runs again in frame 5 with the time of all three.
            if (length_squared(offset) > square(full_rate_range) && (entity.index + *frame) % distant_frames != 0) {
                return;
            }
            const float seconds = std::exchange(state.time_carry, 0.0f);
            const auto now = EmitterMoment::of(animator, place, emitter.bone, emitter.position, seconds);
            state.swarm.step(emitter, now);
            append_particle_quads(*quads, state.swarm.particles(), emitter, now, *camera);
        }
        show_quads(state, *quads, store, commands.entity(entity));
    };
    for (auto [entity, state, child_of, place, drawn] : emitters) {
        // `advance` dereferences the camera, so it must not be called without one.
        if (camera) advance(entity, state, child_of.parent);
        draw_live_quads(state, place, drawn);
    }
}

} // namespace

void ParticlesPlugin::build(App& app) {
    app.add_plugin<MaterialsPlugin>();
    app.observe(spawn_particle_emitters);
    app.observe(release_emitter_block);
    app.add(PostUpdate, group(simulate_particle_emitters).in_set(RenderStep::AfterPropagation));
}

} // namespace veldra::render
