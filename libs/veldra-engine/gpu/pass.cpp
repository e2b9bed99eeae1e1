#include "veldra-engine/gpu/pass.hpp"

namespace veldra::gpu {
namespace {

VkRenderingAttachmentInfo color_attachment(const PassTargets& targets) {
    if (!targets.color) return {};
    const Vec4 clear = targets.clear_color.value_or(Vec4(0));
    return {.sType = VK_STRUCTURE_TYPE_RENDERING_ATTACHMENT_INFO,
            .imageView = targets.color->view(),
            .imageLayout = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL,
            .resolveMode = targets.resolve ? VK_RESOLVE_MODE_AVERAGE_BIT : VK_RESOLVE_MODE_NONE,
            .resolveImageView = targets.resolve ? targets.resolve->view() : VK_NULL_HANDLE,
            .resolveImageLayout = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL,
            .loadOp = targets.clear_color ? VK_ATTACHMENT_LOAD_OP_CLEAR : VK_ATTACHMENT_LOAD_OP_LOAD,
            .clearValue = {.color = {.float32 = {clear.x, clear.y, clear.z, clear.w}}}};
}

/// Depth is reversed, so the clear value of zero is infinitely far.
VkRenderingAttachmentInfo depth_attachment(const PassTargets& targets) {
    if (!targets.depth) return {};
    return {.sType = VK_STRUCTURE_TYPE_RENDERING_ATTACHMENT_INFO,
            .imageView = targets.depth_layer ? targets.depth->layer_view(*targets.depth_layer) : targets.depth->view(),
            .imageLayout = VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL,
            .loadOp = targets.clears_depth ? VK_ATTACHMENT_LOAD_OP_CLEAR : VK_ATTACHMENT_LOAD_OP_LOAD};
}

/// The count of samples that the pass's targets hold.
VkSampleCountFlagBits samples_of(const PassTargets& targets) {
    return (targets.color ? targets.color : targets.depth)->shape().samples;
}

} // namespace

void view_whole_target(VkCommandBuffer commands, UVec2 size, bool y_is_up) {
    const Vec2 extent(size);
    const VkViewport viewport{
        .y = y_is_up ? extent.y : 0, .width = extent.x, .height = y_is_up ? -extent.y : extent.y, .maxDepth = 1};
    vkCmdSetViewport(commands, 0, 1, &viewport);
    const VkRect2D area{.extent = {size.x, size.y}};
    vkCmdSetScissor(commands, 0, 1, &area);
    vkCmdSetCullMode(commands, VK_CULL_MODE_NONE);
    vkCmdSetFrontFace(commands, VK_FRONT_FACE_COUNTER_CLOCKWISE);
}

Pass::Pass(const Device& device, VkCommandBuffer commands, const PassTargets& targets) : commands_(commands) {
    if (targets.color) targets.color->prepare(commands, ImageUse::ColorTarget);
    if (targets.resolve) targets.resolve->prepare(commands, ImageUse::ColorTarget);
    if (targets.depth) targets.depth->prepare(commands, ImageUse::DepthTarget);
    // A software device binds a pass's targets with the sample count last set, none at the start of a command buffer,
    // and a change of it by the first pipeline then ends the scene, so that the pass's clear is rasterised alone, at
    // a meeting of all the drawing threads. Given here, after the barriers: such a device passes a barrier without
    // finishing all that was submitted before only where it is the first command of its command buffer or follows
    // another, and the first pass's barriers must stay free, else the frame's set-up would wait for the whole of the
    // frame before. A count that stays the same costs it nothing.
    if (device.sets_samples()) vkCmdSetRasterizationSamplesEXT(commands, samples_of(targets));

    const UVec2 size = (targets.color ? targets.color : targets.depth)->size();
    const VkRect2D area{.extent = {size.x, size.y}};
    const VkRenderingAttachmentInfo color = color_attachment(targets);
    const VkRenderingAttachmentInfo depth = depth_attachment(targets);
    const VkRenderingInfo info{.sType = VK_STRUCTURE_TYPE_RENDERING_INFO,
                               .renderArea = area,
                               .layerCount = 1,
                               .colorAttachmentCount = targets.color ? 1u : 0u,
                               .pColorAttachments = &color,
                               .pDepthAttachment = targets.depth ? &depth : nullptr};
    vkCmdBeginRendering(commands, &info);
    view_whole_target(commands, size, targets.y_is_up);
}

} // namespace veldra::gpu
