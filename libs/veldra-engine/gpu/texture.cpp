/*
 * Creates Vulkan images with their memory and views, and records the barriers, copies and clears
 * that work on them. Each use of an image maps to a layout, stages and accesses, and a barrier is
 * built from the entries of the old and the new use. A texture remembers its last use as commands
 * are recorded, so its commands must be submitted in the order in which they were recorded. The
 * copying methods bring both textures into the right state themselves, whereas the free `blit`
 * relies on its caller for that.
 */
#include "veldra-engine/gpu/texture.hpp"

#include "veldra-engine/gpu/vulkan.hpp"

namespace veldra::gpu {
namespace {

// One side of a barrier: the layout an image has during a use, and the stages and kinds of access
// that touch it.
struct Access {
    VkImageLayout layout;
    VkPipelineStageFlags2 stages;
    VkAccessFlags2 kinds;
};

// Serves both as the source and as the destination of a barrier, so a change to an entry affects
// the waits before that use as well as those after it.
Access access_of(ImageUse use) {
    switch (use) {
    case ImageUse::Sampled:
        return {VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
                VK_PIPELINE_STAGE_2_VERTEX_SHADER_BIT | VK_PIPELINE_STAGE_2_FRAGMENT_SHADER_BIT,
                VK_ACCESS_2_SHADER_READ_BIT};
    case ImageUse::ColorTarget:
        return {VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL, VK_PIPELINE_STAGE_2_COLOR_ATTACHMENT_OUTPUT_BIT,
                VK_ACCESS_2_COLOR_ATTACHMENT_READ_BIT | VK_ACCESS_2_COLOR_ATTACHMENT_WRITE_BIT};
    // Depth is tested and written both before and after the fragment shader, so both stages have
    // to be covered.
    case ImageUse::DepthTarget:
        return {VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL,
                VK_PIPELINE_STAGE_2_EARLY_FRAGMENT_TESTS_BIT | VK_PIPELINE_STAGE_2_LATE_FRAGMENT_TESTS_BIT,
                VK_ACCESS_2_DEPTH_STENCIL_ATTACHMENT_READ_BIT | VK_ACCESS_2_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT};
    case ImageUse::CopySource:
        return {VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, VK_PIPELINE_STAGE_2_TRANSFER_BIT, VK_ACCESS_2_TRANSFER_READ_BIT};
    case ImageUse::CopyTarget:
        return {VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_PIPELINE_STAGE_2_TRANSFER_BIT, VK_ACCESS_2_TRANSFER_WRITE_BIT};
    // No access is named because presentation lies outside the pipeline: its semaphore makes the
    // writes visible, and the barrier just has to change the layout.
    case ImageUse::Presented: return {VK_IMAGE_LAYOUT_PRESENT_SRC_KHR, VK_PIPELINE_STAGE_2_ALL_COMMANDS_BIT, 0};
    // The only layout in which the host may read an image's memory.
    case ImageUse::HostRead: return {VK_IMAGE_LAYOUT_GENERAL, VK_PIPELINE_STAGE_2_HOST_BIT, VK_ACCESS_2_HOST_READ_BIT};
    case ImageUse::None: break;
    }
    // The transfer stage is where a frame waits for its swapchain image.
    return {VK_IMAGE_LAYOUT_UNDEFINED, VK_PIPELINE_STAGE_2_TRANSFER_BIT, 0};
}

// Each level halves the size, rounding down, but no side falls below one texel. A 5 by 3 image at
// level 2 would be 1 by 0 and becomes 1 by 1. The depth of 1 is what a 2D region needs.
VkOffset3D far_corner(UVec2 size, std::uint32_t level) {
    const IVec2 corner = glm::max(size >> level, 1u);
    return {corner.x, corner.y, 1};
}

// Zero `array_layers` means a plain texture, which for Vulkan is still one layer. The initial
// layout is left at zero, which is undefined, and so agrees with the `ImageUse::None` that a
// texture starts from.
VkImageCreateInfo image_info(const TextureShape& shape) {
    return {.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO,
            .flags = shape.flags,
            .imageType = VK_IMAGE_TYPE_2D,
            .format = shape.format,
            .extent = {shape.size.x, shape.size.y, 1},
            .mipLevels = shape.mip_count,
            .arrayLayers = std::max(shape.array_layers, 1u),
            .samples = shape.samples,
            .tiling = shape.host_readable ? VK_IMAGE_TILING_LINEAR : VK_IMAGE_TILING_OPTIMAL,
            .usage = shape.usage};
}

} // namespace

// Judges an answer already given, without needing a device. The limits count only if the query
// succeeded, and the size must fit on both axes: an offer of 4096 by 4096 refuses 5000 by 100.
bool offers_host_readable(VkResult queried, const VkImageFormatProperties& offered, UVec2 size) {
    return queried == VK_SUCCESS && offered.maxExtent.width >= size.x && offered.maxExtent.height >= size.y &&
           offered.maxMipLevels >= 1 && offered.maxArrayLayers >= 1 && (offered.sampleCounts & VK_SAMPLE_COUNT_1_BIT);
}

bool offers_host_readable(const Device& device, const TextureShape& shape) {
    // Shapes with several levels, layers or samples are refused without asking the device. Zero
    // layers passes, as it stands for a plain texture.
    if (shape.mip_count != 1 || shape.array_layers > 1 || shape.samples != VK_SAMPLE_COUNT_1_BIT) return false;
    const VkImageCreateInfo info = image_info(shape);
    // Linear tiling is passed outright rather than taken from `info`, so the answer is the same
    // whether or not the shape already has `host_readable` set.
    VkImageFormatProperties offered{};
    const VkResult queried = vkGetPhysicalDeviceImageFormatProperties(
        device.adapter(), info.format, info.imageType, VK_IMAGE_TILING_LINEAR, info.usage, info.flags, &offered);
    return offers_host_readable(queried, offered, shape.size);
}

// Exchanges the first and third byte of each texel, so 1, 2, 3, 4 becomes 3, 2, 1, 4, and a second
// call restores it. Up to three bytes left over at the end stay as they are.
void swap_red_and_blue(std::span<std::uint8_t> pixels) {
    for (std::size_t at = 0; at + 4 <= pixels.size(); at += 4)
        std::swap(pixels[at], pixels[at + 2]);
}

// Covers all levels and layers at once, so the whole image must be in the state that `from`
// describes. The queue families are left equal, which means that no ownership passes between
// queues.
void image_barrier(VkCommandBuffer commands, VkImage image, VkImageAspectFlags aspect, ImageUse from, ImageUse to) {
    const Access before = access_of(from);
    const Access after = access_of(to);
    const VkImageMemoryBarrier2 barrier{
        .sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER_2,
        .srcStageMask = before.stages,
        .srcAccessMask = before.kinds,
        .dstStageMask = after.stages,
        .dstAccessMask = after.kinds,
        .oldLayout = before.layout,
        .newLayout = after.layout,
        .image = image,
        .subresourceRange = {aspect, 0, VK_REMAINING_MIP_LEVELS, 0, VK_REMAINING_ARRAY_LAYERS}};
    const VkDependencyInfo dependency{
        .sType = VK_STRUCTURE_TYPE_DEPENDENCY_INFO, .imageMemoryBarrierCount = 1, .pImageMemoryBarriers = &barrier};
    vkCmdPipelineBarrier2(commands, &dependency);
}

void blit(VkCommandBuffer commands, VkImage source, UVec2 source_size, VkImage target, UVec2 target_size,
          std::uint32_t level) {
    const VkImageSubresourceLayers part{VK_IMAGE_ASPECT_COLOR_BIT, level, 0, 1};
    // Each region runs from the origin to the far corner of its own image at this level, so
    // differing sizes are stretched, and nearest filtering picks texels without mixing them.
    const VkImageBlit region{part, {{}, far_corner(source_size, level)}, part, {{}, far_corner(target_size, level)}};
    vkCmdBlitImage(commands, source, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, target, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                   1, &region, VK_FILTER_NEAREST);
}

// Members are destroyed in reverse order of declaration: the views go first, then the image, and
// the lease on the memory last, so memory isn't freed under a live image. Keep that order in the
// class.
Texture::Texture(Device& device, const TextureShape& shape)
    : shape_(shape), image_(device, vkCreateImage, vkDestroyImage, image_info(shape)) {
    VkMemoryRequirements needs;
    vkGetImageMemoryRequirements(device.handle(), image_, &needs);
    // Downloads' memory is mapped, and where the device offers it, cached for the processor's reads.
    const auto allocation =
        device.memory().allocate(needs, shape.host_readable ? MemoryUse::Download : MemoryUse::Image);
    // The callback refers to the device, which therefore has to outlive the lease.
    memory_ = Lease(device, [&device, allocation] { device.memory().free(allocation); });
    check(vkBindImageMemory(device.handle(), image_, allocation.memory, allocation.offset), "binding image memory");
    if (shape.host_readable) {
        // Linear tiling lets the host find the texels, but the driver chooses where they start and
        // how far apart the rows are. Readers must step by `row_pitch_`, which may exceed the
        // width times the texel size.
        const VkImageSubresource level{VK_IMAGE_ASPECT_COLOR_BIT, 0, 0};
        VkSubresourceLayout layout{};
        vkGetImageSubresourceLayout(device.handle(), image_, &level, &layout);
        host_bytes_ = {allocation.mapped + layout.offset, layout.size};
        row_pitch_ = layout.rowPitch;
    }

    // Vulkan allows no view of an image that is only ever copied.
    if (!(shape.usage & ~(VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT))) return;
    // An array gets an array view even with one layer, since shaders tell the two kinds of view
    // apart.
    view_ = shape.array_layers == 0
                ? make_view(device, shape.format, VK_IMAGE_VIEW_TYPE_2D, 0, 1)
                : make_view(device, shape.format, VK_IMAGE_VIEW_TYPE_2D_ARRAY, 0, shape.array_layers);
    // Single-layer views let one layer be used alone, for instance as a target. A plain texture
    // gets none, so `layer_view` has no valid index there.
    for (std::uint32_t layer = 0; layer < shape.array_layers; ++layer) {
        layer_views_.push_back(make_view(device, shape.format, VK_IMAGE_VIEW_TYPE_2D, layer, 1));
    }
}

void Texture::prepare(VkCommandBuffer commands, ImageUse use) {
    const bool only_reads = use == ImageUse::Sampled || use == ImageUse::CopySource || use == ImageUse::HostRead;
    // Reading again in the same way needs no barrier. Writing again does: two passes in a row on
    // one colour target keep the layout, yet the second must wait for the first one's writes.
    if (use == use_ && only_reads) return;
    image_barrier(commands, image_, aspect(), use_, use);
    use_ = use;
}

void Texture::copy_from(VkCommandBuffer commands, Texture& source) {
    source.prepare(commands, ImageUse::CopySource);
    prepare(commands, ImageUse::CopyTarget);
    // The count is this texture's own, so the source needs at least as many levels.
    for (std::uint32_t level = 0; level < shape_.mip_count; ++level) {
        blit(commands, source.image(), source.size(), image_, size(), level);
    }
}

void Texture::copy_bytes_from(VkCommandBuffer commands, Texture& source) {
    // The host may still be reading a picture that it was handed, which a change of its layout could disturb.
    if (source.use_ == ImageUse::HostRead) {
        // This barrier makes earlier writes visible to the copy and leaves the layout alone.
        // `use_` stays `HostRead`, and the general layout that goes with it is also valid as the
        // source of a copy.
        memory_barrier(commands, VK_PIPELINE_STAGE_2_ALL_COMMANDS_BIT, VK_ACCESS_2_MEMORY_WRITE_BIT,
                       VK_PIPELINE_STAGE_2_TRANSFER_BIT, VK_ACCESS_2_TRANSFER_READ_BIT);
    } else {
        source.prepare(commands, ImageUse::CopySource);
    }
    // Looked up after the branch, since it is the general layout for a picture held by the host
    // and the transfer layout otherwise.
    const VkImageLayout source_layout = access_of(source.use_).layout;
    prepare(commands, ImageUse::CopyTarget);
    for (std::uint32_t level = 0; level < shape_.mip_count; ++level) {
        const VkImageSubresourceLayers part{VK_IMAGE_ASPECT_COLOR_BIT, level, 0, 1};
        // Taken from this texture's size for both sides, as a copy can't scale.
        const VkOffset3D extent = far_corner(size(), level);
        const VkImageCopy region{
            part, {}, part, {}, {static_cast<std::uint32_t>(extent.x), static_cast<std::uint32_t>(extent.y), 1}};
        vkCmdCopyImage(commands, source.image(), source_layout, image_, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1,
                       &region);
    }
}

void Texture::clear(VkCommandBuffer commands) {
    // Clearing counts as a transfer write and needs the layout passed below. The texture stays a
    // copy target, so its next `prepare` waits for the clear.
    prepare(commands, ImageUse::CopyTarget);
    const VkClearColorValue transparent{};
    const VkImageSubresourceRange all{VK_IMAGE_ASPECT_COLOR_BIT, 0, shape_.mip_count, 0, 1};
    vkCmdClearColorImage(commands, image_, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, &transparent, 1, &all);
}

// `depth_format` has no stencil part, so the depth aspect suffices. Any other format is taken for
// colour; a second depth format would have to be added here.
VkImageAspectFlags Texture::aspect() const {
    return shape_.format == depth_format ? VK_IMAGE_ASPECT_DEPTH_BIT : VK_IMAGE_ASPECT_COLOR_BIT;
}

// The view spans all mip levels. Its aspect follows the texture's own format and not the `format`
// argument, which `view_as` may set to another one.
Owned<VkImageView> Texture::make_view(Device& device, VkFormat format, VkImageViewType type, std::uint32_t first_layer,
                                      std::uint32_t layers) const {
    return {device, vkCreateImageView, vkDestroyImageView,
            VkImageViewCreateInfo{.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO,
                                  .image = image_,
                                  .viewType = type,
                                  .format = format,
                                  .subresourceRange = {aspect(), 0, shape_.mip_count, first_layer, layers}}};
}

} // namespace veldra::gpu
