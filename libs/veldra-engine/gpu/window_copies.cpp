/*
 * Takes finished frames' pictures to the window through host memory, without a swapchain.
 * `picture_after` hands out host-readable textures in turn, `record` queues either such a texture
 * or a buffer copy of another one, and `show_finished` empties the queue from the front. Each
 * queued entry shares ownership of its pixels, so replacing a slot does not free memory that is
 * still to be shown.
 */
#include "veldra-engine/gpu/window_copies.hpp"

#include "veldra-base/log.hpp"
#include "veldra-engine/gpu/frame.hpp"
#include "veldra-engine/gpu/images.hpp"
#include "veldra-engine/window/native_window.hpp"

namespace veldra::gpu {
namespace {

constexpr Logger logger{"veldra_engine::gpu"};

/// Of `target_format`.
constexpr VkDeviceSize bytes_per_pixel = 4;

TextureShape picture_shape(UVec2 size) {
    return {.size = size, .usage = target_usage, .host_readable = true};
}

} // namespace

Texture* WindowCopies::picture_after(const Texture* last, UVec2 size) {
    if (!offers_pictures(size)) return nullptr;
    const auto held = std::ranges::find_if(pictures_, [&](const auto& picture) { return picture.get() == last; });
    // The slot after the last frame's, wrapping at the end: with two slots, slot 1 is followed by
    // slot 0. A texture from elsewhere starts at slot 0.
    const std::size_t turn = held == pictures_.end() ? 0 : (held - pictures_.begin() + 1) % pictures_.size();
    std::shared_ptr<Texture>& picture = pictures_[turn];
    if (!picture || picture->size() != size) picture = std::make_shared<Texture>(device_, picture_shape(size));
    return picture.get();
}

bool WindowCopies::offers_pictures(UVec2 size) {
    // Only the latest size is remembered, so the device is asked again after a resize but not on
    // every frame.
    if (!offered_ || offered_->first != size)
        offered_.emplace(size, offers_host_readable(device_, picture_shape(size)));
    return offered_->second;
}

void WindowCopies::record(Frame& frame, Texture& picture) {
    const auto drawn = std::ranges::find_if(pictures_, [&](const auto& held) { return held.get() == &picture; });
    if (drawn == pictures_.end()) return copy(frame, picture);
    // The end of the frame's commands has finished the picture's scene; the host reads it once the frame has finished.
    picture.prepare(frame.drawing(), ImageUse::HostRead);
    // The image's own row pitch is passed on, since its rows may be padded, unlike those of a
    // buffer copy.
    pending_.push_back({frame.number(), *drawn, picture.host_bytes(), picture.size(), picture.row_pitch()});
}

void WindowCopies::copy(Frame& frame, Texture& picture) {
    const UVec2 size = picture.size();
    // Widened before multiplying, so that the product is not computed in 32 bits.
    const VkDeviceSize bytes = VkDeviceSize{size.x} * size.y * bytes_per_pixel;
    std::shared_ptr<Buffer>& copy = copies_[frame.number() % copies_.size()];
    // Only the byte count matters here, so a 200 by 100 picture can reuse the buffer of a 100 by
    // 200 one.
    if (!copy || copy->whole().size != bytes) copy = std::make_shared<Buffer>(device_, bytes, MemoryUse::Download);

    const VkCommandBuffer commands = frame.drawing();
    const VkBufferImageCopy region{.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1},
                                   .imageExtent = {size.x, size.y, 1}};
    picture.prepare(commands, ImageUse::CopySource);
    vkCmdCopyImageToBuffer(commands, picture.image(), VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, copy->whole().buffer, 1,
                           &region);
    // Makes the copied bytes visible to the processor, which must still wait for the frame to
    // finish before reading them.
    memory_barrier(commands, VK_PIPELINE_STAGE_2_TRANSFER_BIT, VK_ACCESS_2_TRANSFER_WRITE_BIT,
                   VK_PIPELINE_STAGE_2_HOST_BIT, VK_ACCESS_2_HOST_READ_BIT);
    const BufferSlice& whole = copy->whole();
    pending_.push_back({frame.number(), copy, {whole.mapped, whole.size}, size, size.x * bytes_per_pixel});
}

void WindowCopies::show_finished(const std::function<bool(std::uint64_t frame)>& is_finished) {
    while (!pending_.empty() && is_finished(pending_.front().frame)) {
        // Moved out before the pop, so the local keeps the pixels alive while they are shown.
        const Pending picture = std::move(pending_.front());
        pending_.pop_front();
        show(picture);
    }
}

void WindowCopies::release() {
    pictures_.fill(nullptr);
    copies_.fill(nullptr);
}

void WindowCopies::show(const Pending& picture) {
    // After the first failure the queue still drains but nothing more is shown, so the warning
    // appears once and the first error is kept.
    if (failure_) return;
    const auto shown = window_.show_picture(picture.pixels, picture.size, picture.row_bytes);
    if (shown) return;
    logger.warn("the window takes its pictures through a swapchain from now on: {}", shown.error());
    failure_ = shown.error();
}

} // namespace veldra::gpu
