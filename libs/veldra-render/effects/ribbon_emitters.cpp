/*
 * Ribbons are strips drawn through the places where a moving bone has been. Each ribbon of a new
 * model gets a child entity with a mesh of its own, which the frame system reshapes. In a frame,
 * the recorded edges age and fall, the bone's present edge may be recorded, and the strip is built
 * from the present edge and the recorded ones. Edges are kept in the world, newest first, so the
 * trail stays behind when the model moves, and they are brought into the model's space when the
 * mesh is built.
 */
#include "veldra-render/effects/ribbon_emitters.hpp"

#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/core_plugin.hpp"
#include "veldra-engine/render/mesh.hpp"
#include "veldra-engine/render/mesh_instance.hpp"
#include "veldra-render/effects/emitter_moment.hpp"
#include "veldra-render/models/model_data.hpp"
#include "veldra-render/steps.hpp"

#include <algorithm>
#include <cmath>

namespace veldra::render {
namespace {

using formats::RibbonEmitter;

// Beyond this the oldest edge goes, even if its time is not up.
constexpr std::size_t most_edges = 256;
/// Seconds.
constexpr float shortest_edge_life = 0.01f;
constexpr std::uint16_t unlit_flag = 0x1;

// Takes the first texture and the first material the ribbon names. If there is no usable material,
// the ribbon is additive and unlit.
StandardMaterial ribbon_material(const M2Model& model, const RibbonEmitter& ribbon) {
    const auto texture =
        ribbon.texture_indices.empty() ? Handle<Image>{} : model_texture(model, ribbon.texture_indices[0]);
    const auto& materials = model.data->m2.materials;
    if (ribbon.material_indices.empty() || ribbon.material_indices[0] >= materials.size()) {
        return emitter_surface(texture, AlphaMode::Add, true);
    }
    const auto [flags, blend_mode] = materials[ribbon.material_indices[0]];
    return emitter_surface(texture, emitter_alpha_mode(blend_mode, AlphaMode::Blend), (flags & unlit_flag) != 0);
}

void spawn_ribbon_emitters(OnAdd<M2Model> added, Query<const M2Model> models, Assets<Mesh>& meshes,
                           Assets<StandardMaterial>& materials, Commands commands) {
    const M2Model& model = *models.get(added.entity());
    for (std::size_t index = 0; index < model.data->ribbon_emitters.size(); ++index) {
        // The strip differs for each ribbon, so no mesh is shared.
        commands.entity(added.entity())
            .spawn_child(RibbonState{index}, MeshInstance{meshes.add({})},
                         MeshMaterial{materials.add(ribbon_material(model, model.data->ribbon_emitters[index]))},
                         NoFrustumCulling{}, NotShadowCaster{});
    }
}

float edge_life(const RibbonEmitter& ribbon) {
    // The floor also keeps the division by this life in `shape_strip` away from 0.
    return std::max(shortest_edge_life, ribbon.edge_lifetime);
}

/// Nothing while the ribbon is switched off.
std::optional<RibbonEdge> current_edge(const RibbonEmitter& ribbon, const EmitterMoment& now) {
    if (held_value(ribbon.visibility, now.time, 1) == 0) return std::nullopt;
    const Vec3 origin(now.world_from_emitter[3]);
    // Not normalised, so a scaled bone widens the ribbon.
    const Vec3 up(now.world_from_emitter[1]);
    return RibbonEdge{origin + up * now.sample(ribbon.height_above), origin - up * now.sample(ribbon.height_below)};
}

void age_edges(RibbonState& state, const RibbonEmitter& ribbon, const EmitterMoment& now) {
    // The length of the model's up axis is its scale, so a larger model's ribbon falls faster in
    // proportion.
    const float pull = length(Vec3(now.world_from_model[1])) * ribbon.gravity * now.step;
    for (RibbonEdge& edge : state.edges) {
        edge.fall += pull;
        edge.top.y -= edge.fall * now.step;
        edge.bottom.y -= edge.fall * now.step;
        edge.age += now.step;
    }
    // New edges enter at the front and all have the same life, so the expired ones are together at
    // the back.
    while (!state.edges.empty() && !(state.edges.back().age < edge_life(ribbon)))
        state.edges.pop_back();
}

/// At most one edge a frame: a second would lie in the same place.
void record_edge(RibbonState& state, const RibbonEmitter& ribbon, const RibbonEdge& edge, float step) {
    if (step <= 0.0f) return;
    state.edge_carry += step * std::max(0.0f, ribbon.edges_per_second);
    if (state.edge_carry < 1.0f) return;
    // Drops whole edges that were not recorded: a carry of 3.4 records one edge and leaves 0.4. At
    // 20 edges a second and steps of 0.03 seconds, the carry is 0.6, then 1.2, which records one
    // and leaves 0.2.
    state.edge_carry -= std::floor(state.edge_carry);
    state.edges.push_front(edge);
    if (state.edges.size() > most_edges) state.edges.pop_back();
}

/// Keeps the lists' storage for the next strip.
void clear_strip(Mesh& mesh) {
    mesh.positions.clear();
    mesh.uv0.clear();
    mesh.colors.clear();
    mesh.indices.clear();
}

void shape_strip(Mesh& mesh, const std::optional<RibbonEdge>& current, const RibbonState& state,
                 const RibbonEmitter& ribbon, const EmitterMoment& now) {
    const Mat4 model_from_world = inverse(now.world_from_model);
    const auto slot = static_cast<std::uint16_t>(held_value(ribbon.texture_slot, now.time, 0));
    const Vec4 cell = Atlas(ribbon.tile_rows, ribbon.tile_columns).cell(slot);
    const auto add_edge = [&](const RibbonEdge& edge) {
        const auto top = static_cast<std::uint32_t>(mesh.positions.size());
        // The texture runs along the strip by age. An edge of age 0.5 in a life of 2, in a cell
        // that starts at 0.25 and is 0.25 wide, gets 0.3125.
        const float u = cell.x + clamp01(edge.age / edge_life(ribbon)) * cell.z;
        mesh.positions.push_back(transform_point(model_from_world, edge.top));
        mesh.positions.push_back(transform_point(model_from_world, edge.bottom));
        mesh.uv0.emplace_back(u, cell.y);
        mesh.uv0.emplace_back(u, cell.y + cell.w);
        // From the second edge on, two triangles join it to the one before. For `top` = 2 they are
        // 0, 1, 2 and 2, 1, 3.
        if (top > 0) mesh.indices.insert(mesh.indices.end(), {top - 2, top - 1, top, top, top - 1, top + 1});
    };

    clear_strip(mesh);
    // The present edge comes first, so the strip reaches the bone even between recordings.
    if (current) add_edge(*current);
    std::ranges::for_each(state.edges, add_edge);
    const Vec3 color = sample_vec3_track(ribbon.color, now.time).value_or(Vec3(1.0f));
    // The whole strip has the colour of this moment; the edges do not remember theirs.
    mesh.colors.assign(mesh.positions.size(), Color::srgb(color, clamp01(now.sample(ribbon.alpha, 1.0f))).to_linear());
}

void update_ribbon_emitters(const GameClock& clock, EmitterCamera cameras, EmitterModels models,
                            Query<RibbonState, const MeshInstance, const ChildOf> ribbons, Assets<Mesh>& meshes) {
    const GlobalTransform* camera = cameras.first();
    const float seconds = std::min(clock.delta(), longest_emitter_step);

    for (auto [state, instance, child_of] : ribbons) {
        const auto model = models.get(child_of.parent);
        if (!model) continue;
        auto [animator, place] = *model;
        if (state.ribbon >= animator.model->ribbon_emitters.size()) continue;
        const RibbonEmitter& ribbon = animator.model->ribbon_emitters[state.ribbon];

        // Without a camera there is no limit, and ribbons go on running.
        if (camera && distance(place.translation(), camera->translation()) > emitter_range) {
            state.edges.clear();
        } else {
            const auto now = EmitterMoment::of(animator, place, ribbon.bone, ribbon.position, seconds);
            const std::optional<RibbonEdge> current = current_edge(ribbon, now);
            // Before recording, so that a new edge starts at age 0.
            age_edges(state, ribbon, now);
            if (current) {
                record_edge(state, ribbon, *current, now.step);
            } else {
                // Recorded edges stay and fade out by age, but a ribbon switched on again starts
                // counting from 0.
                state.edge_carry = 0.0f;
            }
            // One edge has no area, so a strip needs two, and the present one counts.
            if (state.edges.size() + (current ? 1 : 0) >= 2) {
                shape_strip(*meshes.edit(instance.mesh), current, state, ribbon, now);
                continue;
            }
        }
        // Reached when there is no strip to show. Looking first means that an already empty mesh
        // is not opened for editing.
        if (!meshes.get(instance.mesh)->positions.empty()) clear_strip(*meshes.edit(instance.mesh));
    }
}

} // namespace

void RibbonsPlugin::build(App& app) {
    app.add_plugin<RenderCorePlugin>();
    app.add_plugin<RenderStepsPlugin>();
    app.observe(spawn_ribbon_emitters);
    // The edges are built from world placements, so this runs in the step after those are
    // propagated.
    app.add(PostUpdate, group(update_ribbon_emitters).in_set(RenderStep::AfterPropagation));
}

} // namespace veldra::render
