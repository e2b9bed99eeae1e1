/*
 * Blits finished pictures into the images of a window's swapchain and presents them on a second
 * thread. For each frame the rendering thread calls `finish_presenting`, `acquire` and
 * `record_copy`, submits the commands, then calls `present`. `handed_` and `presented_` cross
 * between the threads under `mutex_`; `ahead_`, `is_stale_` and the swapchain are not locked, and
 * belong to the presenting thread from `present` until `finish_presenting` returns. A new window
 * size, another vsync setting or an outdated result from Vulkan marks the swapchain stale, and the
 * next `acquire` rebuilds it.
 */
#include "veldra-engine/gpu/swapchain.hpp"

#include "veldra-base/thread.hpp"
#include "veldra-engine/window/native_window.hpp"

#include <utility>

namespace veldra::gpu {
namespace {

/// Some desktops stop releasing images while a window is covered, and the game must go on meanwhile.
constexpr std::uint64_t acquire_timeout_nanoseconds = 250'000'000;

Owned<VkSemaphore> make_semaphore(Device& device) {
    return {device, vkCreateSemaphore, vkDestroySemaphore,
            VkSemaphoreCreateInfo{.sType = VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO}};
}

// The formats are tried in order of preference, so `target_format` wins wherever it stands in the
// surface's own list. The whole pair is returned, because a colour space is valid only with the
// format that it was offered with.
VkSurfaceFormatKHR choose_format(VkPhysicalDevice adapter, VkSurfaceKHR surface) {
    const auto offered = enumerate<VkSurfaceFormatKHR>(vkGetPhysicalDeviceSurfaceFormatsKHR, adapter, surface);
    for (const VkFormat wanted : {target_format, VK_FORMAT_R8G8B8A8_SRGB}) {
        const auto found = std::ranges::find(offered, wanted, &VkSurfaceFormatKHR::format);
        if (found != offered.end()) return *found;
    }
    throw DeviceFailure{{RenderErrorKind::Internal, "the window takes no sRGB pictures"}};
}

// With `vsync` the loop returns nothing and FIFO is taken without a lookup, since Vulkan requires
// every surface to support it. Without it, a surface that offers FIFO and mailbox gives mailbox,
// and one that offers FIFO alone is paced all the same.
VkPresentModeKHR choose_present_mode(VkPhysicalDevice adapter, VkSurfaceKHR surface, bool vsync) {
    const auto offered = enumerate<VkPresentModeKHR>(vkGetPhysicalDeviceSurfacePresentModesKHR, adapter, surface);
    for (const VkPresentModeKHR unpaced : {VK_PRESENT_MODE_IMMEDIATE_KHR, VK_PRESENT_MODE_MAILBOX_KHR}) {
        if (!vsync && std::ranges::count(offered, unpaced) > 0) return unpaced;
    }
    return VK_PRESENT_MODE_FIFO_KHR;
}

UVec2 to_vector(VkExtent2D extent) {
    return {extent.width, extent.height};
}

} // namespace

Surface::Surface(const Instance& instance, const NativeWindow* window) : instance_(instance.handle()) {
    if (!window) return;
    const auto surface = window->create_vulkan_surface(instance_);
    if (!surface) throw DeviceFailure{{RenderErrorKind::Internal, surface.error()}};
    surface_ = *surface;
}

Surface::~Surface() {
    if (surface_) vkDestroySurfaceKHR(instance_, surface_, nullptr);
}

Swapchain::Swapchain(Device& device, VkSurfaceKHR surface)
    : device_(device), surface_(surface), takes_ahead_(device.is_software()) {
    // The loop finds `handed_` empty and sleeps until the first `present`. It uses the other
    // members, so they must be constructed before the thread starts.
    presenter_ = start_thread("veldra-present", [this](const std::stop_token& stop) { show_handed_over(stop); });
}

Swapchain::~Swapchain() {
    // Waiting for the device takes its queue, which the presenting thread must have let go of.
    presenter_.request_stop();
    presenter_.join();
    // Without present fences nothing else says when the presentation engine is done with an image and the semaphore
    // that its present waited for. A device that is lost has nothing left to wait for.
    (void)vkDeviceWaitIdle(device_.handle());
}

std::optional<Swapchain::Turn> Swapchain::acquire(UVec2 window_size, bool vsync) {
    // Each exchange stores the new value while comparing the old one, and `|=` keeps a staleness
    // that an earlier present or acquisition found.
    is_stale_ |= std::exchange(window_size_, window_size) != window_size;
    is_stale_ |= std::exchange(vsync_, vsync) != vsync;
    if (is_stale_) {
        // An image taken ahead belongs to the swapchain about to be replaced, so its index and
        // semaphores must not reach the next frame. Where `rebuild` returns false, `is_stale_`
        // stays set and the next call tries again.
        ahead_.reset();
        if (!rebuild()) return std::nullopt;
    }
    if (ahead_) return std::exchange(ahead_, std::nullopt);
    std::optional<Turn> turn;
    const VkResult result = take_image(acquire_timeout_nanoseconds, turn);
    // A stale result is no failure here, since the next call rebuilds. Out of date leaves `turn`
    // empty; suboptimal still fills it, and that image must be drawn and presented as usual.
    if (!is_stale_) check(result, "acquiring a window image");
    return turn;
}

VkResult Swapchain::take_image(std::uint64_t timeout_nanoseconds, std::optional<Turn>& taken) {
    // With three semaphores, the acquisition numbered 4 uses `acquired_[1]`, as number 1 did. A
    // timeout does not advance the count, so the next try takes the same semaphore, which is still
    // unsignalled.
    const VkSemaphore acquired = acquired_[acquisitions_ % acquired_.size()];
    std::uint32_t image = 0;
    const VkResult result =
        vkAcquireNextImageKHR(device_.handle(), swapchain_, timeout_nanoseconds, acquired, VK_NULL_HANDLE, &image);
    // Plain assignment loses nothing, because both callers come here only while `is_stale_` is
    // false.
    is_stale_ = result == VK_ERROR_OUT_OF_DATE_KHR || result == VK_SUBOPTIMAL_KHR;
    // Only an image taken signals its semaphore; the semaphores go round by the images taken, one for each frame.
    if (result == VK_SUCCESS || result == VK_SUBOPTIMAL_KHR) {
        taken = Turn{image, acquired, drawn_[image]};
        ++acquisitions_;
    }
    return result;
}

void Swapchain::record_copy(VkCommandBuffer commands, Texture& picture, const Turn& turn) const {
    const VkImage image = images_[turn.image];
    picture.prepare(commands, ImageUse::CopySource);
    // The two barriers must enclose the blit: the first makes the image a copy target, the second
    // puts it in the state that presenting requires.
    image_barrier(commands, image, VK_IMAGE_ASPECT_COLOR_BIT, ImageUse::None, ImageUse::CopyTarget);
    blit(commands, picture.image(), picture.size(), image, image_size_);
    image_barrier(commands, image, VK_IMAGE_ASPECT_COLOR_BIT, ImageUse::CopyTarget, ImageUse::Presented);
}

void Swapchain::present(const Turn& turn) {
    // There is room for one turn. A second call before `finish_presenting` could overwrite a
    // picture that has not been shown.
    const std::scoped_lock lock(mutex_);
    handed_ = turn;
    handed_over_.notify_one();
}

void Swapchain::finish_presenting() {
    VkResult result = VK_SUCCESS;
    {
        std::unique_lock lock(mutex_);
        // Returns at once where nothing was handed over, as before the first frame. `handed_`
        // stays set during the present itself, so its being empty means that the thread has let go
        // of the queue and the swapchain.
        shown_.wait(lock, [&] { return !handed_; });
        // Taking the result resets it, so that one failed present is not reported again by a later
        // call.
        result = std::exchange(presented_, VK_SUCCESS);
    }
    if (result == VK_ERROR_OUT_OF_DATE_KHR || result == VK_SUBOPTIMAL_KHR) {
        is_stale_ = true;
    } else {
        check(result, "presenting");
    }
}

void Swapchain::show_handed_over(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    // After a stop request the wait still returns true while a picture is handed over, so that one
    // is shown before the loop ends.
    while (handed_over_.wait(lock, stop, [&] { return handed_.has_value(); })) {
        const Turn turn = *handed_;
        // Presenting may block for long, and `finish_presenting` needs the lock to begin its wait.
        // The copy in `turn` stays valid for the call meanwhile.
        lock.unlock();
        // Without waiting: where no image is free yet, or the window changed, the next frame takes one itself.
        if (takes_ahead_ && !ahead_ && !is_stale_) take_image(0, ahead_);
        const VkPresentInfoKHR info{.sType = VK_STRUCTURE_TYPE_PRESENT_INFO_KHR,
                                    .waitSemaphoreCount = 1,
                                    .pWaitSemaphores = &turn.drawn,
                                    .swapchainCount = 1,
                                    .pSwapchains = swapchain_.address(),
                                    .pImageIndices = &turn.image};
        // The present waits for `drawn`, which the frame's own commands signal; this is why they
        // must be submitted before the picture is handed over.
        const VkResult result = vkQueuePresentKHR(device_.queue(), &info);
        lock.lock();
        // The slot is emptied and the result stored under one lock, so a waiter that sees the slot
        // empty also sees how this present ended.
        handed_.reset();
        presented_ = result;
        shown_.notify_all();
    }
}

bool Swapchain::rebuild() {
    // Submitted commands may still use the semaphores and the old swapchain's images, which must
    // not be destroyed under them.
    check(vkDeviceWaitIdle(device_.handle()), "waiting for the device");
    for (Owned<VkSemaphore>& semaphore : acquired_)
        semaphore = make_semaphore(device_);
    VkSurfaceCapabilitiesKHR limits;
    check(vkGetPhysicalDeviceSurfaceCapabilitiesKHR(device_.adapter(), surface_, &limits), "asking about the window");
    // The surface's limits win over the window's size: 5000 x 300 with a maximum of 4096 x 4096
    // becomes 4096 x 300. A maximum of zero gives no area, and the function leaves before anything
    // is created.
    image_size_ = glm::clamp(window_size_, to_vector(limits.minImageExtent), to_vector(limits.maxImageExtent));
    if (image_size_.x == 0 || image_size_.y == 0) return false;

    const VkSurfaceFormatKHR format = choose_format(device_.adapter(), surface_);
    // One image above the minimum, unless the maximum forbids it: limits of 2 and 8 give 3, while
    // 2 and 2 give 2. A maximum of 0 means no limit in Vulkan, and also gives 3.
    const std::uint32_t image_count = limits.minImageCount + (limits.minImageCount == limits.maxImageCount ? 0 : 1);
    swapchain_ = {
        device_, vkCreateSwapchainKHR, vkDestroySwapchainKHR,
        VkSwapchainCreateInfoKHR{.sType = VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR,
                                 .surface = surface_,
                                 .minImageCount = image_count,
                                 .imageFormat = format.format,
                                 .imageColorSpace = format.colorSpace,
                                 .imageExtent = {image_size_.x, image_size_.y},
                                 .imageArrayLayers = 1,
                                 .imageUsage = VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT,
                                 .preTransform = limits.currentTransform,
                                 .compositeAlpha = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR,
                                 .presentMode = choose_present_mode(device_.adapter(), surface_, vsync_),
                                 .clipped = VK_TRUE,
                                 .oldSwapchain = swapchain_}};
    // Vulkan may create more images than were asked for, so `drawn_` is sized by this list and not
    // by `image_count`.
    images_ = enumerate<VkImage>(vkGetSwapchainImagesKHR, device_.handle(), VkSwapchainKHR{swapchain_});
    drawn_.resize(images_.size());
    for (Owned<VkSemaphore>& semaphore : drawn_)
        semaphore = make_semaphore(device_);
    // Cleared last: if a step above throws, the swapchain still counts as stale.
    is_stale_ = false;
    return true;
}

} // namespace veldra::gpu
