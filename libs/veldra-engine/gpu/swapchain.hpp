#pragma once

#include "veldra-engine/gpu/texture.hpp"

#include <array>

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

/// Shows finished pictures in a window, and follows its size.
class Swapchain {
public:
    /// An image that is ours until it is presented.
    struct Turn {
        std::uint32_t image;
        VkSemaphore acquired;
        VkSemaphore drawn;
    };

    Swapchain(Device& device, VkSurfaceKHR surface);

    /// Blocks until the display has an image free. Nothing while the window has no area, or is out of sight for long.
    /// `slot` names the frame in flight.
    std::optional<Turn> acquire(UVec2 window_size, bool vsync, std::size_t slot);

    void record_copy(VkCommandBuffer commands, Texture& picture, const Turn& turn) const;

    /// After the commands have been submitted.
    void present(const Turn& turn);

private:
    /// False while the window has no area.
    bool rebuild();

    Device& device_;
    VkSurfaceKHR surface_;
    Owned<VkSwapchainKHR> swapchain_;
    std::vector<VkImage> images_;
    std::array<Owned<VkSemaphore>, frames_in_flight> acquired_;
    /// One for each image, since presenting holds on to it until that image is acquired again.
    std::vector<Owned<VkSemaphore>> drawn_;
    UVec2 image_size_{0u};
    UVec2 window_size_{0u};
    bool vsync_ = true;
    bool is_stale_ = true;
};

} // namespace veldra::gpu
