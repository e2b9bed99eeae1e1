#pragma once

#include "veldra-engine/gpu/texture.hpp"

#include <array>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace veldra {
class NativeWindow;
}

namespace veldra::gpu {

inline constexpr std::size_t frames_in_flight = 2;

/// A desktop window as Vulkan knows it. It must outlive the device.
class Surface {
public:
    /// Without a window there is no surface, and the handle is null.
    Surface(const Instance& instance, const NativeWindow* window);
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface();

    VkSurfaceKHR handle() const { return surface_; }

private:
    VkInstance instance_;
    VkSurfaceKHR surface_ = VK_NULL_HANDLE;
};

/// Shows finished pictures in a window, and follows its size. Pictures are handed to a thread of its own, since a
/// software device's present waits there until the frame is drawn and then copies its pixels to the desktop: meanwhile
/// the next frame is made and recorded. On a software device that thread also takes the next frame's image before
/// each present, since taking one waits until the desktop has stored the last picture sent to it, which it does while
/// the device draws the frame being presented.
class Swapchain {
public:
    /// An image that is ours until it is presented.
    struct Turn {
        std::uint32_t image;
        VkSemaphore acquired;
        VkSemaphore drawn;
    };

    Swapchain(Device& device, VkSurfaceKHR surface);
    Swapchain(const Swapchain&) = delete;
    Swapchain& operator=(const Swapchain&) = delete;
    /// Shows the picture still handed over, then waits until the device is idle: the frames in flight may still draw
    /// into the images and signal their semaphores, and the presentation engine may still read them.
    ~Swapchain();

    /// Blocks until the display has an image free, unless one was taken ahead. Nothing while the window has no area,
    /// or is out of sight for long. `finish_presenting` must have returned, and the turn must be submitted before the
    /// next call.
    std::optional<Turn> acquire(UVec2 window_size, bool vsync);

    void record_copy(VkCommandBuffer commands, Texture& picture, const Turn& turn) const;

    /// Hands the picture over to be shown, after its commands have been submitted.
    void present(const Turn& turn);
    /// Blocks until the picture handed over last has been shown, and reports its failure. Until then nothing else may
    /// use the device's queue or this swapchain.
    void finish_presenting();

private:
    /// False while the window has no area.
    bool rebuild();
    /// Waits `timeout_nanoseconds` at most for an image, which it puts in `taken`. It throws nothing, so that it may
    /// run on the presenting thread: the caller judges the result.
    VkResult take_image(std::uint64_t timeout_nanoseconds, std::optional<Turn>& taken);
    /// The presenting thread's loop: each picture handed over is shown in turn, and the one still waiting at the end.
    void show_handed_over(const std::stop_token& stop);

    Device& device_;
    VkSurfaceKHR surface_;
    Owned<VkSwapchainKHR> swapchain_;
    std::vector<VkImage> images_;
    /// Taken in turn: one more than the frames in flight, since an image taken ahead is taken before the frame that
    /// waited for the same semaphore last has started on the device. Replaced at each rebuild, which lets go of an
    /// image taken ahead with its semaphore signalled.
    std::array<Owned<VkSemaphore>, frames_in_flight + 1> acquired_;
    std::size_t acquisitions_ = 0;
    /// One for each image, since presenting holds on to it until that image is acquired again.
    std::vector<Owned<VkSemaphore>> drawn_;
    UVec2 image_size_{0u};
    UVec2 window_size_{0u};
    bool vsync_ = true;
    bool is_stale_ = true;
    const bool takes_ahead_;
    /// The image of the next frame, taken on the presenting thread; until it has shown the last frame, the thread's.
    std::optional<Turn> ahead_;

    std::mutex mutex_;
    std::condition_variable_any handed_over_;
    std::condition_variable shown_;
    /// Under `mutex_`: the picture waiting to be shown or being shown, and how the last present ended.
    std::optional<Turn> handed_;
    VkResult presented_ = VK_SUCCESS;
    /// Stopped first, once it has shown the picture still waiting.
    std::jthread presenter_;
};

} // namespace veldra::gpu
