/*
 * Turns material assets into what a draw binds: a pipeline key, a block of uniforms and a
 * descriptor set. `find` brings a material up to date in a fixed order: `apply` takes over a
 * changed description, `bind_sources` makes the descriptor set again if it is missing or its
 * bindings are out of date, and this frame's copy of the uniforms catches up last. A draw then
 * asks the material for the pipeline of its variant, which is kept until the key or the cache's
 * epoch changes, and binds the set with offsets that select the frame's copy.
 */
#include "veldra-engine/gpu/materials.hpp"

#include "veldra-base/fatal.hpp"
#include "veldra-engine/gpu/meshes.hpp"

namespace veldra::gpu {
namespace {

// A material's block holds its custom uniforms first and its `StandardUniforms` from this offset
// on. Both parts are bound separately, so the offset has to meet the device's alignment for
// uniform buffers.
constexpr VkDeviceSize custom_bytes = GpuMaterial::custom_bytes;
constexpr VkDeviceSize uniform_bytes_in_all = GpuMaterial::uniform_bytes;

StandardUniforms standard_uniforms(const StandardMaterial& base) {
    return {.base_color = base.base_color.to_linear(),
            .emissive = base.emissive.to_linear(),
            .alpha_cutoff = base.alpha_cutoff,
            .specular = base.specular(),
            .roughness = base.roughness,
            .metallic = base.metallic};
}

// These bits go into the first shader constant, with the alpha mode above them. A lit material
// with no metal and a black tint does not shine, so a roughness of 0.3 sets no `Glossy` either and
// it shares its pipeline with rougher ones. Colours are compared at alpha 1, so that their alpha
// has no say.
std::uint32_t features_of(const StandardMaterial& base) {
    const bool is_tinted = base.specular_tint.with_alpha(1) != Color::black;
    const bool shines = !base.unlit && (base.metallic > 0 || (base.reflectance > 0 && is_tinted));
    const bool glows = !base.unlit && base.emissive.with_alpha(1) != Color::black;
    // Roughness and metal count only where the material shines; 1 and 0 are then the shader's constants.
    return feature_if(base.unlit, Unlit) | feature_if(base.double_sided, DoubleSided) | feature_if(shines, Specular) |
           feature_if(glows, Emissive) | feature_if(shines && base.metallic != 0, Metallic) |
           feature_if(shines && base.roughness != 1, Glossy) |
           std::uint32_t{std::to_underlying(base.alpha_mode)} << alpha_mode_shift;
}

Blending blending_of(AlphaMode mode) {
    switch (mode) {
    case AlphaMode::Blend: return Blending::Straight;
    case AlphaMode::Premultiplied:
    // `Add` can share this blending: the source plus the target times (1 - alpha) is a plain sum
    // where alpha is 0.
    case AlphaMode::Add: return Blending::Premultiplied;
    case AlphaMode::Multiply: return Blending::Multiply;
    case AlphaMode::Opaque:
    case AlphaMode::Mask: break;
    }
    return Blending::None;
}

VkCullModeFlags cull_mode_of(CullMode mode) {
    if (mode == CullMode::None) return VK_CULL_MODE_NONE;
    return mode == CullMode::Back ? VK_CULL_MODE_BACK_BIT : VK_CULL_MODE_FRONT_BIT;
}

/// Strips a key of all that only colours a surface, so that many materials share one shadow pipeline.
PipelineKey for_shadows(PipelineKey key) {
    constexpr std::uint32_t base_texture_bit = 1;
    const bool is_masked = (key.constants[0] >> alpha_mode_shift & 7) == std::to_underlying(AlphaMode::Mask);
    key.fragment_shader = is_masked ? engine_shader("shadow_mask.frag") : nullptr;
    key.constants[0] &= ~std::uint32_t{Unlit | DoubleSided | Specular | Emissive | Metallic | Glossy};
    // Slot 0 is the base colour texture, the one kept for a masked material. With textures in
    // slots 0 and 2, the bits 101 become 001 if it is masked and 0 if not.
    key.constants[1] &= is_masked ? base_texture_bit : 0;
    // Another vertex shader may use the material's own constants to place its vertices, so they
    // are cleared only for the engine's.
    if (key.vertex_shader == engine_shader("mesh.vert")) {
        std::fill(key.constants.begin() + first_material_constant, key.constants.end(), 0);
    }
    // What lies between the light and the near side of a cascade still casts its shadow into it.
    key.clamps_depth = true;
    return key;
}

} // namespace

const Pipeline& GpuMaterial::pipeline(Variant variant, PipelineCache& cache) {
    // Variants that differ only in features this material ignores become one here, and share a
    // pipeline.
    variant.features &= ~ignored_features_;
    // The pointers held come from the cache, so those taken in an earlier epoch are dropped before
    // one can be returned.
    if (pipelines_epoch_ != cache.epoch()) {
        pipelines_.clear();
        last_pipeline_ = {};
        pipelines_epoch_ = cache.epoch();
    }
    // Draws in a row often ask for the same variant, which this answers without a search. The pair
    // is a copy, so it stays valid when `pipelines_` grows.
    if (last_pipeline_.second && last_pipeline_.first == variant) return *last_pipeline_.second;
    const auto known = std::ranges::find(pipelines_, variant, &std::pair<Variant, const Pipeline*>::first);
    last_pipeline_ =
        known != pipelines_.end() ? *known : pipelines_.emplace_back(variant, &cache.request(key_for(variant)));
    return *last_pipeline_.second;
}

void GpuMaterial::bind(VkCommandBuffer commands, std::uint64_t frame) const {
    std::array<std::uint32_t, ShaderLayouts::material_buffers> offsets{};
    const auto copy = static_cast<std::uint32_t>(FrameCopies::copy_of(frame));
    // A stride of 0 keeps the offset at 0 in every frame; a stride of 512 gives 512 for copy 1.
    // The order is that of the buffers in `bind_sources`.
    for (std::size_t i = 0; i < offsets.size(); ++i)
        offsets[i] = strides_[i] * copy;
    descriptors_.bind(commands, key_.layout, 1, offsets);
}

bool GpuMaterial::reads_as(const GpuMaterial& other) const {
    // The uniform blocks are each material's own memory, and their bytes compare instead. Those are uploaded ahead of
    // every draw of the frame, or written into the frame's copy as it finds the material, so what a draw reads is
    // what they hold now.
    constexpr std::size_t own_blocks = 2;
    // The size check also keeps the iterators in range for a material that has not been bound yet.
    // Cull mode, depth bias and the rest of the key have no part in the answer.
    return key_.layout == other.key_.layout && bound_.size() == other.bound_.size() && bound_.size() >= own_blocks &&
           std::equal(bound_.begin() + own_blocks, bound_.end(), other.bound_.begin() + own_blocks) &&
           uniform_bytes_ == other.uniform_bytes_;
}

// Finds a pipeline that is ready and differs from the wanted variant at most in fog, shadows and
// point lights. If only `Fog` differs, the XOR leaves nothing outside `negotiable` and it matches;
// a difference in `ShadowPass` remains and rules it out. Null if none is ready.
const Pipeline* GpuMaterial::compiled_pipeline_like(const Variant& variant) const {
    constexpr std::uint32_t negotiable = Fog | ThinFog | ReceivesShadows | PointLights;
    for (const auto& [known, pipeline] : pipelines_) {
        const bool is_alike = known.pass == variant.pass && ((known.features ^ variant.features) & ~negotiable) == 0;
        if (is_alike && pipeline->handle()) return pipeline;
    }
    return nullptr;
}

PipelineKey GpuMaterial::key_for(const Variant& variant) const {
    PipelineKey key = key_;
    key.constants[0] |= variant.features;
    key.input = &mesh_vertex_input(variant.features);
    key.pass = variant.pass;
    // The shadow key is cut down last, since it has to strip the merged key.
    return variant.features & ShadowPass ? for_shadows(key) : key;
}

void GpuMaterial::set_key(const PipelineKey& key) {
    // `exchange` gives back the old key. An equal one keeps the pipelines, so a material that
    // changes only its uniforms does not have to request them again.
    if (std::exchange(key_, key) == key) return;
    pipelines_.clear();
    last_pipeline_ = {};
}

// No description is applied here: an edited material waits until `find` asks for it.
void GpuMaterials::refresh() {
    buffers_.refresh();
    for (Shelf& shelf : shelves_)
        shelf.residents.sweep(*shelf.assets);
}

GpuMaterial* GpuMaterials::find(const MaterialKind& kind, AssetId id) {
    Shelf& shelf = shelf_of(kind);
    const std::uint64_t revision = shelf.assets->revision(id);
    // Checked before the entry is made, so that an id without an asset leaves none behind.
    if (revision == 0) return nullptr;
    auto& entry = shelf.residents[id];
    if (!entry.copy) entry.copy = std::make_unique<GpuMaterial>(++materials_made_);
    if (std::exchange(entry.revision, revision) != revision) apply(*entry.copy, kind.describe(*shelf.assets, id));
    // `apply` clears the set when the sources change or the uniforms move, so this has to come
    // after it.
    if (!entry.copy->descriptors_.handle || entry.copy->binding_epoch_ != binding_epoch()) bind_sources(*entry.copy);
    // A material that changed in an earlier frame is behind in this frame's copy.
    const std::uint64_t frame = context_.frame->number();
    if (entry.copy->uniform_copies_ && entry.copy->uniform_copies_->lags(frame))
        entry.copy->uniform_copies_->write(frame, entry.copy->uniform_bytes_, {});
    return entry.copy.get();
}

GpuMaterials::Shelf& GpuMaterials::shelf_of(const MaterialKind& kind) {
    // Kinds are told apart by address, so each has to be one object that outlives the shelves.
    const auto known = std::ranges::find(shelves_, &kind, &Shelf::kind);
    return known != shelves_.end() ? *known : shelves_.emplace_back(Shelf{&kind, &kind.assets(context_.world)});
}

void GpuMaterials::apply(GpuMaterial& material, const MaterialDescription& description) {
    ensure(description.textures.size() <= MaterialDescription::max_textures, "a material has too many textures");
    ensure(description.uniforms.size() <= custom_bytes, "a material's uniforms are too large");
    const StandardMaterial& base = description.base;
    // An unlit material with a fragment shader of its own may still use point lights, so only the
    // standard shader gives them up.
    const bool ignores_lamps = base.unlit && &description.fragment_shader.file() == engine_shader("standard.frag");
    material.reads_scene_ = description.reads_scene;
    material.depth_bias_ = std::isfinite(base.depth_bias) ? base.depth_bias : 0;
    material.cull_mode_ = cull_mode_of(base.cull_mode);
    material.ignored_features_ = feature_if(!base.fog_enabled, Fog) | feature_if(!base.fog_enabled, ThinFog) |
                                 feature_if(base.unlit, ReceivesShadows) | feature_if(ignores_lamps, PointLights) |
                                 (description.reads_scene ? 0 : SceneCopied | SceneEncoded);

    // The second constant, which tells the textures that are there, is carried over because only
    // `bind_sources` can work it out. Starting from 0 would change the key at each edit and drop
    // the pipelines.
    PipelineKey key{.vertex_shader = &description.vertex_shader.file(),
                    .fragment_shader = &description.fragment_shader.file(),
                    .constants = {features_of(base), material.key_.constants[1]},
                    .layout = context_.layouts.material(count_of(description.textures)).pipeline,
                    .blending = blending_of(base.alpha_mode),
                    .tests_depth = true,
                    .writes_depth = blending_of(base.alpha_mode) == Blending::None};
    std::ranges::copy(description.constants, key.constants.begin() + first_material_constant);
    material.set_key(key);
    upload_uniforms(material, description);

    // An animated material changes only its uniforms, every frame, and keeps its descriptor set from the frame after
    // its first change on.
    GpuMaterial::Sources sources{{base.base_color_texture.id()},
                                 {description.buffers[0].id(), description.buffers[1].id()}};
    for (const Handle<Image>& texture : description.textures)
        sources.textures.push_back(texture.id());
    if (sources != material.sources_) {
        material.sources_ = std::move(sources);
        material.descriptors_ = {};
    }
}

void GpuMaterials::upload_uniforms(GpuMaterial& material, const MaterialDescription& description) {
    // Zeroed, so that the bytes behind short custom uniforms compare equal from one description to
    // the next.
    std::array<std::uint8_t, uniform_bytes_in_all> bytes{};
    std::ranges::copy(description.uniforms, bytes.begin());
    const StandardUniforms standard = standard_uniforms(description.base);
    std::ranges::copy(raw_bytes(std::span(&standard, 1)), bytes.begin() + custom_bytes);
    const bool is_new = !material.uniforms_.slice.buffer;
    const bool is_changed = std::exchange(material.uniform_bytes_, bytes) != bytes;
    const VkDeviceSize alignment = context_.device.properties().limits.minUniformBufferOffsetAlignment;
    if (is_new) material.uniforms_ = context_.buffers.allocate(uniform_bytes_in_all, alignment);
    // Memory that the processor cannot write stays a single copy, filled through the frame's
    // staging at each change of the asset.
    if (!material.uniforms_.slice.writable) {
        context_.frame->upload(context_.frame->stage(bytes), material.uniforms_.slice);
        return;
    }
    // Counted as their upload would be, so that a frame takes on as much else as before.
    context_.frame->count_staged(bytes.size());
    if (is_new) {
        // Most materials never change: one copy, which every frame reads.
        std::ranges::copy(bytes, material.uniforms_.slice.writable);
    } else if (!material.uniform_copies_ && is_changed) {
        // The frame before may still read the one copy, which goes once it is done; from now on each frame in flight
        // has a copy of its own, bound at its own offset in a new descriptor set.
        const VkDeviceSize stride = align_up(uniform_bytes_in_all, alignment);
        // Offsets have to be multiples of the alignment: at 256, a block of 300 bytes would take a
        // stride of 512. No frame reads the new memory yet, so all its copies can be filled at
        // once.
        material.uniforms_ = context_.buffers.allocate(stride * frames_in_flight, alignment);
        material.uniform_copies_.emplace(material.uniforms_.slice.writable, stride).fill(bytes);
        material.descriptors_ = {};
    } else if (material.uniform_copies_) {
        constexpr DirtyRanges::Range all{0, uniform_bytes_in_all};
        // Writes this frame's copy; `find` brings the others up to date as their frames come.
        material.uniform_copies_->write(context_.frame->number(), bytes, {&all, 1});
    }
}

void GpuMaterials::bind_sources(GpuMaterial& material) {
    const GpuMaterial::Sources& sources = material.sources_;
    const BufferSlice& uniforms = material.uniforms_.slice;
    const BoundStorage first = buffers_.find(sources.buffers[0]);
    const BoundStorage second = buffers_.find(sources.buffers[1]);
    // The order matters: `strides_` follows it, and `reads_as` skips the first two as the
    // material's own.
    std::vector<Descriptor> descriptors{uniforms.part(custom_bytes, sizeof(StandardUniforms)),
                                        uniforms.part(0, custom_bytes), first.slice, second.slice};
    const auto uniform_stride =
        static_cast<std::uint32_t>(material.uniform_copies_ ? material.uniform_copies_->stride() : 0);
    material.strides_ = {uniform_stride, uniform_stride, first.stride, second.stride};
    PipelineKey key = material.key_;
    key.constants[1] = 0;
    for (std::uint32_t slot = 0; slot < sources.textures.size(); ++slot) {
        const GpuImage* image = images_.find(sources.textures[slot]);
        const bool is_encoded = image && image->encoded_view != VK_NULL_HANDLE;
        // With images in slots 0 and 2, the low bits are 101; if the one in slot 2 is encoded, bit
        // 2 + `texture_decoding_shift` is set as well. A slot without an image leaves its bits
        // clear and binds the white one, so that the set has no gap.
        key.constants[1] |= std::uint32_t{image != nullptr} << slot | std::uint32_t{is_encoded}
                                                                          << (slot + texture_decoding_shift);
        descriptors.emplace_back(is_encoded ? TextureBinding{image->encoded_view, image->sampler}
                                            : (image ? *image : images_.white()).binding());
    }
    material.set_key(key);
    // The base colour texture is not counted, which gives the same layout that `apply` put into
    // the key.
    material.descriptors_ = context_.layouts.material(count_of(sources.textures) - 1).set.make_set(descriptors);
    material.bound_ = std::move(descriptors);
    ++context_.stats.descriptor_writes;
    // Noted after the lookups, so that a rise they cause themselves does not make the next `find`
    // bind again.
    material.binding_epoch_ = binding_epoch();
}

} // namespace veldra::gpu
