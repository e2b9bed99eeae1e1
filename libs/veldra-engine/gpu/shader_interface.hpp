#pragma once

#include "veldra-base/math.hpp"
#include "veldra-engine/gpu/descriptors.hpp"
#include "veldra-engine/render/light.hpp"

#include <map>

// The processor's side of what render/shaders/*.glsl declares. The records are in std140 layout.

namespace veldra::gpu {

/// Specialisation constant 0.
enum ShaderFeature : std::uint32_t {
    MeshNormals = 0x1,
    MeshUv0 = 0x2,
    MeshUv1 = 0x4,
    MeshColors = 0x8,
    MeshSkinned = 0x10,
    Unlit = 0x20,
    DoubleSided = 0x40,
    Specular = 0x80,
    ShadowPass = 0x100,
    Fog = 0x200,
    ReceivesShadows = 0x400,
    PointLights = 0x800,
    ToneMapping = 0x1000,
    Dither = 0x2000,
    Emissive = 0x4000,
    Metallic = 0x80000,
    Glossy = 0x800000,
    /// The fog's colour is not opaque, and the shader reads its alpha.
    ThinFog = 0x2000000,
    /// Kept only by materials that read the copy of the scene: the view has one, and it holds sRGB bytes.
    SceneCopied = 0x8000,
    SceneEncoded = 0x1000000,
};
inline constexpr std::uint32_t directional_light_count_shift = 16;
inline constexpr std::uint32_t alpha_mode_shift = 20;

/// Specialisation constant 1 has a bit for each bound texture, and this far above it one for each that the shader
/// must decode from sRGB. The material's own constants follow.
inline constexpr std::uint32_t texture_decoding_shift = 16;
inline constexpr std::size_t first_material_constant = 2;

constexpr std::uint32_t feature_if(bool condition, ShaderFeature feature) {
    return condition ? std::uint32_t{feature} : 0;
}

struct ViewUniforms {
    struct Cascade {
        Vec3 scale{0.0f};
        float far_bound = std::numeric_limits<float>::max();
        Vec3 offset{0.0f};
        float normal_offset = 0;
    };
    struct Directional {
        Vec4 to_light{0.0f};
        Vec4 color{0.0f};
    };
    struct Point {
        Vec3 position{0.0f};
        float inverse_range_squared = 0;
        Vec4 color{0.0f};
    };

    Mat4 clip_from_world{1.0f};
    Mat4 view_from_world{1.0f};
    Vec3 position{0.0f};
    float time = 0;
    Vec3 ambient{0.0f};
    float exposure = 0;
    Vec4 fog_color{0.0f};
    Vec2 size{0.0f};
    float fog_start = 0;
    float fog_inverse_depth = 0;
    Mat4 light_from_world{1.0f};
    float shadow_depth_bias = 0;
    float cascade_overlap = 0;
    float shadow_distance = 0;
    float shadow_texel = 0;
    std::array<Cascade, max_shadow_cascades> cascades;
    std::array<Directional, max_directional_lights> directional_lights;
    std::array<Point, max_point_lights> point_lights;
    /// Of a blurred reading of the copy of the scene; 0 when the view has no copy.
    std::uint32_t scene_taps = 0;
    /// 1 where the copy holds the bytes of an sRGB picture, which the shader decodes after filtering. Only on a
    /// software device.
    std::uint32_t scene_is_encoded = 0;
    std::array<std::uint32_t, 2> padding{};
};

struct StandardUniforms {
    Vec4 base_color;
    Vec3 emissive;
    float alpha_cutoff;
    Vec3 specular;
    float roughness;
    float metallic;
    Vec3 padding{0.0f};
};

/// The vertex data of one instance.
struct InstanceData {
    /// The first three rows of the world transform.
    std::array<Vec4, 3> rows;
    std::uint32_t tag;
};

/// The push constant: one bit for each entry of `ViewUniforms::point_lights`.
using PointLightMask = std::uint64_t;

/// The layouts of descriptor sets and pipelines that the shaders expect.
class ShaderLayouts {
public:
    /// One layout of a set, and the layout of the pipelines whose last set it is.
    struct Layout {
        DescriptorLayout set;
        Owned<VkPipelineLayout> pipeline;
    };

    /// Every pipeline layout has this one range, which keeps the view's set bound when they change.
    static constexpr VkPushConstantRange push_range{VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_FRAGMENT_BIT, 0, 8};

    explicit ShaderLayouts(Device& device);

    /// Set 0: `ViewUniforms`, the shadow maps, the copy of the scene.
    Layout& view() { return view_; }
    /// Set 0 of the passes that read one texture.
    Layout& texture() { return texture_; }
    /// Set 1: `StandardUniforms`, the material's uniforms, two buffers, the base texture and the material's textures.
    /// The first four are dynamic buffers, bound at `material_buffers` offsets.
    Layout& material(std::uint32_t texture_count);
    static constexpr std::size_t material_buffers = 4;

private:
    Layout make_layout(std::vector<DescriptorLayout::Binding> bindings,
                       std::vector<VkDescriptorSetLayout> earlier_sets);

    Device& device_;
    Layout view_;
    Layout texture_;
    std::map<std::uint32_t, Layout> materials_;
};

template <class Value>
void push_constant(VkCommandBuffer commands, VkPipelineLayout layout, const Value& value) {
    static_assert(sizeof(Value) <= ShaderLayouts::push_range.size);
    vkCmdPushConstants(commands, layout, ShaderLayouts::push_range.stageFlags, 0, sizeof(Value), &value);
}

} // namespace veldra::gpu
