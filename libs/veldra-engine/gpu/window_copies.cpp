#include "veldra-engine/gpu/window_copies.hpp"

#include "veldra-base/log.hpp"
#include "veldra-engine/gpu/frame.hpp"
#include "veldra-engine/window/native_window.hpp"

namespace veldra::gpu {
namespace {

constexpr Logger logger{"veldra_engine::gpu"};

/// Of `target_format`.
constexpr VkDeviceSize bytes_per_pixel = 4;

} // namespace

void WindowCopies::record(Frame& frame, Texture& picture) {
    const UVec2 size = picture.size();
    const VkDeviceSize bytes = VkDeviceSize{size.x} * size.y * bytes_per_pixel;
    std::shared_ptr<Buffer>& copy = copies_[frame.number() % copies_.size()];
    if (!copy || copy->whole().size != bytes) copy = std::make_shared<Buffer>(device_, bytes, MemoryUse::Download);

    const VkCommandBuffer commands = frame.drawing();
    const VkBufferImageCopy region{.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1},
                                   .imageExtent = {size.x, size.y, 1}};
    picture.prepare(commands, ImageUse::CopySource);
    vkCmdCopyImageToBuffer(commands, picture.image(), VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, copy->whole().buffer, 1,
                           &region);
    memory_barrier(commands, VK_PIPELINE_STAGE_2_TRANSFER_BIT, VK_ACCESS_2_TRANSFER_WRITE_BIT,
                   VK_PIPELINE_STAGE_2_HOST_BIT, VK_ACCESS_2_HOST_READ_BIT);
    pending_.push_back({frame.number(), copy, size});
}

void WindowCopies::show_finished(const std::function<bool(std::uint64_t frame)>& is_finished) {
    while (!pending_.empty() && is_finished(pending_.front().frame)) {
        const Pending picture = std::move(pending_.front());
        pending_.pop_front();
        show(*picture.copy, picture.size);
    }
}

void WindowCopies::release() {
    copies_.fill(nullptr);
}

void WindowCopies::show(const Buffer& copy, UVec2 size) {
    if (failure_) return;
    const BufferSlice& whole = copy.whole();
    const auto shown = window_.show_picture({whole.mapped, whole.size}, size);
    if (shown) return;
    logger.warn("the window takes its pictures through a swapchain from now on: {}", shown.error());
    failure_ = shown.error();
}

} // namespace veldra::gpu
