#pragma once

#include "veldra-engine/gpu/images.hpp"
#include "veldra-engine/gpu/storage_buffers.hpp"
#include "veldra-engine/render/material_plugin.hpp"

namespace veldra::gpu {

/// What a draw adds to its material in order to make a pipeline.
struct Variant {
    /// The `ShaderFeature` bits of the mesh and the view.
    std::uint32_t features = 0;
    PassFormat pass;

    bool operator==(const Variant&) const = default;
};

/// A material on the device: its uniforms, its descriptor set, and the pipelines that it has been drawn with.
class GpuMaterial {
public:
    /// A material's uniform memory holds its own block first, at a size that suits every device's alignment, then
    /// `StandardUniforms`.
    static constexpr VkDeviceSize custom_bytes = MaterialDescription::max_uniform_bytes;
    static constexpr std::size_t uniform_bytes = custom_bytes + sizeof(StandardUniforms);

    explicit GpuMaterial(std::uint32_t number) : number_(number) {}

    /// Tells it from other materials, to sort draws by.
    std::uint32_t number() const { return number_; }
    bool is_transparent() const { return key_.blending != Blending::None || reads_scene_; }
    bool reads_scene() const { return reads_scene_; }
    float depth_bias() const { return depth_bias_; }
    VkCullModeFlags cull_mode() const { return cull_mode_; }
    VkPipelineLayout pipeline_layout() const { return key_.layout; }
    /// Binds the descriptor set as set 1, at the copies of its buffers that the frame numbered `frame` reads.
    void bind(VkCommandBuffer commands, std::uint64_t frame) const;
    /// Whether this material's draws read the same from `other`'s descriptor set as from their own: the same textures
    /// and buffers, and uniforms of the same bytes.
    bool reads_as(const GpuMaterial& other) const;

    const Pipeline& pipeline(Variant variant, PipelineCache& cache);

    /// A compiled pipeline that differs from the variant's in lights or fog alone, or null. It stands in while that one
    /// compiles, so that a mesh does not vanish on walking up to a lamp.
    const Pipeline* compiled_pipeline_like(const Variant& variant) const;

private:
    friend class GpuMaterials;

    /// The assets that the descriptor set binds.
    struct Sources {
        /// The base colour texture, then the material's own.
        std::vector<AssetId> textures;
        std::array<AssetId, 2> buffers;

        bool operator==(const Sources&) const = default;
    };

    PipelineKey key_for(const Variant& variant) const;
    void set_key(const PipelineKey& key);

    std::uint32_t number_;
    bool reads_scene_ = false;
    float depth_bias_ = 0;
    VkCullModeFlags cull_mode_ = VK_CULL_MODE_NONE;
    /// The `ShaderFeature` bits of a view that make no difference to this material.
    std::uint32_t ignored_features_ = 0;
    std::uint64_t binding_epoch_ = 0;
    std::vector<std::pair<Variant, const Pipeline*>> pipelines_;
    /// The cache's epoch when `pipelines_` was filled.
    std::uint64_t pipelines_epoch_ = 0;
    /// The last of `pipelines_` asked for, kept here since most draws of a material in a frame ask for the same one.
    std::pair<Variant, const Pipeline*> last_pipeline_{};
    DescriptorSet descriptors_;
    /// What `descriptors_` holds, in order: the material's own two uniform blocks first.
    std::vector<Descriptor> bound_;
    /// The bytes of the uniform blocks, as the frame's uploads leave them before anything is drawn.
    std::array<std::uint8_t, uniform_bytes> uniform_bytes_{};
    /// The part of a pipeline's key that the material decides.
    PipelineKey key_;
    Sources sources_;
    BufferPool::Entry uniforms_;
    /// Where the processor writes `uniforms_` in place, from the first change of their bytes on: a copy for each frame
    /// in flight. Until then there is one copy, written as it is made, that every frame reads.
    std::optional<FrameCopies> uniform_copies_;
    /// Of the copies of each buffer that `descriptors_` holds, in order; 0 for one that all frames read alike.
    std::array<std::uint32_t, ShaderLayouts::material_buffers> strides_{};
};

/// The materials of every type on the device, following their assets and those that they bind.
class GpuMaterials {
public:
    GpuMaterials(Context& context, GpuImages& images) : context_(context), images_(images), buffers_(context) {}

    /// Once a frame, after the images' and before any lookup: drops freed materials, and uploads storage buffers.
    void refresh();

    /// Brings the material up to date. Null when there is no such material.
    GpuMaterial* find(const MaterialKind& kind, AssetId id);

private:
    struct Shelf {
        const MaterialKind* kind;
        const AssetStore* assets;
        Residents<GpuMaterial> residents;
    };

    Shelf& shelf_of(const MaterialKind& kind);
    void apply(GpuMaterial& material, const MaterialDescription& description);
    void upload_uniforms(GpuMaterial& material, const MaterialDescription& description);
    void bind_sources(GpuMaterial& material);
    std::uint64_t binding_epoch() const { return images_.binding_epoch() + buffers_.binding_epoch(); }

    Context& context_;
    GpuImages& images_;
    GpuStorageBuffers buffers_;
    std::vector<Shelf> shelves_;
    std::uint32_t materials_made_ = 0;
};

} // namespace veldra::gpu
