#include "veldra-engine/gpu/context.hpp"

#include "veldra-engine/render/material.hpp"

#include <algorithm>

#include <fmt/format.h>

namespace veldra::gpu {
namespace {

/// Long enough that water drifting in and out of view does not allocate; short enough that dragging the window's edge,
/// which asks for a new size every frame, does not fill the memory.
constexpr std::uint32_t most_idle_frames = 8;

/// Bytes copied out of a read-back at a time. On a software device the pages of each piece go back to the system
/// once it is copied, so that a picture of the window is not held twice over, in the read-back and in its copy.
constexpr VkDeviceSize read_back_piece_bytes = 256 << 10;

Bytes copy_out(const Device& device, Buffer& read_back) {
    const BufferSlice& whole = read_back.whole();
    Bytes copy;
    copy.reserve(whole.size);
    for (VkDeviceSize at = 0; at < whole.size; at += read_back_piece_bytes) {
        const VkDeviceSize end = std::min(at + read_back_piece_bytes, whole.size);
        copy.insert(copy.end(), whole.mapped + at, whole.mapped + end);
        read_back.discard(device, at, end);
    }
    return copy;
}

} // namespace

Texture& ScratchTextures::get(const TextureShape& shape) {
    auto entry = std::ranges::find_if(entries_, [&](const Entry& known) { return known.texture.shape() == shape; });
    if (entry == entries_.end()) entry = entries_.insert(entry, Entry{Texture(device_, shape)});
    entry->idle_frames = 0;
    return entry->texture;
}

void ScratchTextures::end_frame() {
    entries_.remove_if([](const Entry& entry) { return entry.idle_frames >= most_idle_frames; });
    for (Entry& entry : entries_)
        ++entry.idle_frames;
}

void Context::download(Texture& texture, std::uint32_t bytes_per_texel, std::function<void(Bytes)> deliver) {
    const UVec2 size = texture.size();
    const auto buffer =
        std::make_shared<Buffer>(device, VkDeviceSize{size.x} * size.y * bytes_per_texel, MemoryUse::Download);
    const VkBufferImageCopy region{.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1},
                                   .imageExtent = {size.x, size.y, 1}};
    texture.prepare(commands(), ImageUse::CopySource);
    vkCmdCopyImageToBuffer(commands(), texture.image(), VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, buffer->whole().buffer, 1,
                           &region);
    memory_barrier(commands(), VK_PIPELINE_STAGE_2_TRANSFER_BIT, VK_ACCESS_2_TRANSFER_WRITE_BIT,
                   VK_PIPELINE_STAGE_2_HOST_BIT, VK_ACCESS_2_HOST_READ_BIT);
    // The frame that copied into the buffer has finished, so its memory goes back at once instead of a frame or two
    // later: a picture of the window is as large, and what is delivered is often saved to a file right away, while the
    // buffer would still be held.
    frame->when_finished([&device = device, buffer, deliver = std::move(deliver)] {
        Bytes texels = copy_out(device, *buffer);
        buffer->free_now();
        deliver(std::move(texels));
    });
}

void Context::mark_pass(std::string_view pass) const {
    frame->mark(fmt::format("{}:{}", stats.cameras, pass));
}

const EmbeddedFile* engine_shader(std::string_view name) {
    return &Shader(embedded::engine_files(), name).file();
}

} // namespace veldra::gpu
