/*
 * Replaces the M2 material of each batch below a `SpiritLook` with a blended, emissive one that
 * also binds the bone palette, so the mesh keeps moving with its skeleton. The system runs every
 * `Update`. A swapped batch no longer matches the `batches` query and is skipped from then on,
 * while one that is loaded later is picked up in a later run. Figures with the same source
 * material and tint share one spirit material through the cache.
 */
#include "veldra-render/effects/spirit_look.hpp"

#include "veldra-base/hash_map.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/material_plugin.hpp"
#include "veldra-render/materials/bone_palette.hpp"
#include "veldra-render/materials/m2_material.hpp"
#include "veldra-render/materials/materials_plugin.hpp"
#include "veldra-render/steps.hpp"

#include <bit>
#include <cstdint>

namespace veldra::render {
namespace {

constexpr float spirit_opacity = 0.55f;
/// The share of the tint that a spirit gives off by itself.
constexpr float spirit_glow = 0.7f;

/// By source material, then by the tint's four bytes.
using SpiritCache = HashMap<AssetId, HashMap<std::uint32_t, Handle<SpiritMaterial>>>;

// `source` may be null, which leaves the spirit untextured. The glow is scaled in linear space: a
// pure green tint has a linear green of 1 and so emits 0.7.
SpiritMaterial spirit_material(Color tint, const M2Material* source, const BonePalette& palette) {
    return {.base = {.base_color = tint.with_alpha(spirit_opacity),
                     .base_color_texture = source ? source->textures[0] : Handle<Image>{},
                     .emissive = Color::linear(tint.to_linear() * spirit_glow),
                     .fog_enabled = false,
                     .cull_mode = CullMode::None,
                     .alpha_mode = AlphaMode::Blend},
            .bones = palette.buffer()};
}

void apply_spirit_look(Query<Entity, const SpiritLook> figures, Query<const Children> children,
                       Query<const MeshMaterial<M2Material>> batches, const Assets<M2Material>& sources,
                       Assets<SpiritMaterial>& spirits, const BonePalette& palette, Local<SpiritCache> cache,
                       Commands commands) {
    // An entry would otherwise keep the texture of a forgotten model alive.
    erase_if(*cache, [&](const auto& entry) { return !sources.contains(entry.first); });

    for (auto [root, look] : figures) {
        for (const Entity entity : descendants(children, root)) {
            const auto* source = batches.get(entity);
            if (!source) continue;
            // The tint is part of the key as four packed bytes, so two tints that round to the
            // same 8-bit colour share a material. A new entry starts with an empty handle, which
            // the next line fills.
            auto& spirit = (*cache)[source->material.id()][std::bit_cast<std::uint32_t>(look.tint.to_srgb8())];
            if (!spirit) spirit = spirits.add(spirit_material(look.tint, sources.get(source->material), palette));
            commands.entity(entity).remove<MeshMaterial<M2Material>>().insert(MeshMaterial{spirit});
        }
    }
}

} // namespace

MaterialDescription SpiritMaterial::describe() const {
    return {.base = base, .vertex_shader = Shader(embedded::render_files(), "spirit.vert"), .buffers = {bones}};
}

void SpiritLookPlugin::build(App& app) {
    app.add_plugin<MaterialsPlugin>();
    app.add_plugin<MaterialPlugin<SpiritMaterial>>();
    app.add(Update, group(apply_spirit_look).in_set(RenderStep::Spirits));
}

} // namespace veldra::render
