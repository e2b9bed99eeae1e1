#include "veldra-engine/gpu/shader_interface.hpp"

namespace veldra::gpu {
namespace {

constexpr DescriptorLayout::Binding uniforms{VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER};
/// A material's buffers are bound at an offset for each frame in flight, where the processor rewrites them in place.
constexpr DescriptorLayout::Binding material_uniforms{VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC};
constexpr DescriptorLayout::Binding material_storage{VK_DESCRIPTOR_TYPE_STORAGE_BUFFER_DYNAMIC};

/// Fragment stage only: a software driver sets up a texture for each stage that may see it, on every bind.
constexpr DescriptorLayout::Binding textures(std::uint32_t count) {
    return {VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, count, VK_SHADER_STAGE_FRAGMENT_BIT};
}

} // namespace

ShaderLayouts::ShaderLayouts(Device& device)
    : device_(device),
      view_(make_layout({uniforms, textures(1), textures(1)}, {})),
      texture_(make_layout({textures(1)}, {})) {}

ShaderLayouts::Layout& ShaderLayouts::material(std::uint32_t texture_count) {
    if (const auto known = materials_.find(texture_count); known != materials_.end()) return known->second;
    std::vector bindings{material_uniforms, material_uniforms, material_storage, material_storage, textures(1)};
    if (texture_count > 0) bindings.push_back(textures(texture_count));
    return materials_.emplace(texture_count, make_layout(std::move(bindings), {view_.set.handle()})).first->second;
}

ShaderLayouts::Layout ShaderLayouts::make_layout(std::vector<DescriptorLayout::Binding> bindings,
                                                 std::vector<VkDescriptorSetLayout> earlier_sets) {
    DescriptorLayout set(device_, std::move(bindings));
    earlier_sets.push_back(set.handle());
    const VkPipelineLayoutCreateInfo info{.sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO,
                                          .setLayoutCount = count_of(earlier_sets),
                                          .pSetLayouts = earlier_sets.data(),
                                          .pushConstantRangeCount = 1,
                                          .pPushConstantRanges = &push_range};
    return {std::move(set), {device_, vkCreatePipelineLayout, vkDestroyPipelineLayout, info}};
}

} // namespace veldra::gpu
