#pragma once

#include "veldra-engine/gpu/instance.hpp"
#include "veldra-engine/gpu/memory.hpp"

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace veldra::gpu {

/// The graphics device with its one queue, its memory, and the objects that wait to be destroyed. Main thread only.
class Device {
public:
    /// Picks the fastest adapter with Vulkan 1.3 that can present to `surface`, which may be null. `stages_buffers` is
    /// as in `MemoryAllocator`.
    Device(const Instance& instance, VkSurfaceKHR surface, bool stages_buffers = false);
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    ~Device();

    VkDevice handle() const { return device_; }
    VkPhysicalDevice adapter() const { return adapter_.handle; }
    VkQueue queue() const { return queue_; }
    std::uint32_t queue_family() const { return adapter_.queue_family; }
    const VkPhysicalDeviceProperties& properties() const { return adapter_.properties; }
    const VkPhysicalDeviceFeatures& features() const { return adapter_.features; }
    MemoryAllocator& memory() { return memory_; }
    AdapterInfo info() const;

    /// How many index ranges one `vkCmdDrawMultiIndexedEXT` may draw; 0 where the device lacks the command.
    std::uint32_t multi_draw_limit() const { return adapter_.multi_draw_limit; }

    /// Whether a command buffer may be given its sample count ahead of any pipeline
    /// (`vkCmdSetRasterizationSamplesEXT`): only a software device is given the command, since only its scenes are
    /// ended by a change of it (`Pass`).
    bool sets_samples() const { return adapter_.sets_samples; }

    /// Whether the processor does the drawing, where other things are cheap and dear than on a GPU.
    bool is_software() const { return properties().deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU; }

    /// Where the device reads the process's own memory in place, the alignment that such memory must have; else 0.
    /// Only a software device is asked to, since its memory is the process's anyway.
    VkDeviceSize host_memory_alignment() const { return adapter_.host_memory_alignment; }

    /// Runs `release`, which only frees memory that nothing uses any longer, on a thread of its own: see `Releaser`.
    void let_go(std::function<void()> release) { releaser_.release(std::move(release)); }

    /// Runs `destroy` once no frame that may use the object is in flight. With `anywhere`, `destroy` touches nothing
    /// but its object, and runs on the thread of `let_go`, after all that was let go before it.
    void retire(std::function<void()> destroy, bool anywhere = false) {
        retired_.push_back({recording_frame_, std::move(destroy), anywhere});
    }

    /// Ends the frame being recorded and gives its number.
    std::uint64_t close_frame() { return recording_frame_++; }

    /// Destroys what was retired up to that frame, which the device has finished. Given a time, it ends once that
    /// has passed, with one object destroyed at least, and leaves the rest to the next call.
    void frame_finished(std::uint64_t frame, std::optional<std::chrono::nanoseconds> budget = std::nullopt);

private:
    struct Adapter {
        VkPhysicalDevice handle = VK_NULL_HANDLE;
        std::uint32_t queue_family = 0;
        VkPhysicalDeviceProperties properties{};
        VkPhysicalDeviceFeatures features{};
        VkDeviceSize host_memory_alignment = 0;
        std::uint32_t multi_draw_limit = 0;
        bool sets_samples = false;
    };

    struct Retired {
        std::uint64_t frame;
        std::function<void()> destroy;
        bool anywhere;
    };

    static Adapter choose_adapter(VkInstance instance, VkSurfaceKHR surface);
    static VkDevice open(const Adapter& adapter, bool presents);

    Adapter adapter_;
    VkDevice device_;
    VkQueue queue_ = VK_NULL_HANDLE;
    Releaser releaser_;
    MemoryAllocator memory_;
    std::uint64_t recording_frame_ = 1;
    std::deque<Retired> retired_;
};

/// Owns something on the device, and retires it with the owner.
class Lease {
public:
    Lease() = default;
    /// `anywhere` is as in `Device::retire`.
    Lease(Device& device, std::function<void()> destroy, bool anywhere = false)
        : device_(&device), destroy_(std::move(destroy)), anywhere_(anywhere) {}
    Lease(Lease&& other) noexcept
        : device_(std::exchange(other.device_, nullptr)),
          destroy_(std::move(other.destroy_)),
          anywhere_(other.anywhere_) {}

    Lease& operator=(Lease other) noexcept {
        std::swap(device_, other.device_);
        std::swap(destroy_, other.destroy_);
        std::swap(anywhere_, other.anywhere_);
        return *this;
    }

    ~Lease() {
        if (device_) device_->retire(std::move(destroy_), anywhere_);
    }

    /// Destroys the object at once, for one that no frame in flight can use any longer.
    void end_now() {
        if (std::exchange(device_, nullptr)) std::exchange(destroy_, {})();
    }

private:
    Device* device_ = nullptr;
    std::function<void()> destroy_;
    bool anywhere_ = false;
};

/// A Vulkan handle that is retired with its owner.
template <class Handle>
class Owned {
public:
    Owned() = default;

    /// Makes the object with a `vkCreate...` function; `destroy` is the matching `vkDestroy...`.
    template <class Create, class Destroy, class Info>
    Owned(Device& device, Create create, Destroy destroy, const Info& info) {
        check(create(device.handle(), &info, nullptr, &handle_), "creating a device object");
        lease_ = Lease(
            device, [destroy, owner = device.handle(), handle = handle_] { destroy(owner, handle, nullptr); },
            is_destroyed_anywhere);
    }

    /// As above, with host memory of the caller's, which lives until the object is destroyed.
    template <class Create, class Destroy, class Info>
    Owned(Device& device, Create create, Destroy destroy, const Info& info,
          std::shared_ptr<const VkAllocationCallbacks> allocator) {
        check(create(device.handle(), &info, allocator.get(), &handle_), "creating a device object");
        lease_ = Lease(device, [destroy, owner = device.handle(), handle = handle_, allocator = std::move(allocator)] {
            destroy(owner, handle, allocator.get());
        });
    }

    operator Handle() const { return handle_; }
    const Handle* address() const { return &handle_; }

    /// See `Lease::end_now`.
    void destroy_now() {
        lease_.end_now();
        handle_ = VK_NULL_HANDLE;
    }

private:
    /// Images, their views and buffers come and go with the assets, a thousand of them when a site is let go, and
    /// destroying one touches nothing else.
    static constexpr bool is_destroyed_anywhere =
        std::is_same_v<Handle, VkImage> || std::is_same_v<Handle, VkImageView> || std::is_same_v<Handle, VkBuffer>;

    Handle handle_ = VK_NULL_HANDLE;
    Lease lease_;
};

} // namespace veldra::gpu
