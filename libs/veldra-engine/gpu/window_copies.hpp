#pragma once

#include "veldra-engine/gpu/buffer.hpp"
#include "veldra-engine/gpu/swapchain.hpp"

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace veldra {
class NativeWindow;
}

namespace veldra::gpu {

class Frame;

/// Shows a software device's pictures in the window without a swapchain, while vsync is off. There a present finishes
/// all that was submitted before it and then, on an X server without direct rendering, sends the whole picture through
/// the server's socket while it holds the device's only queue: the device draws nothing meanwhile. Here the device
/// copies the picture into the processor's memory at the end of its frame, and once the frame has finished the picture
/// goes to the window through the desktop's shared memory, while the device draws the next frame.
class WindowCopies {
public:
    WindowCopies(Device& device, const NativeWindow& window) : device_(device), window_(window) {}
    WindowCopies(const WindowCopies&) = delete;
    WindowCopies& operator=(const WindowCopies&) = delete;

    /// Records the copy of `picture` at the end of `frame`'s commands, to be shown by `show_finished` once `frame` has
    /// finished. `frame` must be submitted before the next `show_finished`, and the picture of the last frame that
    /// used the same copy must have been shown.
    void record(Frame& frame, Texture& picture);
    /// Shows the pictures of the frames that `is_finished` (given a frame's number) says the device has finished, in
    /// the order of their frames: it stops at the first whose frame has not, so that none is shown over a later one.
    void show_finished(const std::function<bool(std::uint64_t frame)>& is_finished);
    /// Whether a picture waits for its frame to finish.
    bool has_pending() const { return !pending_.empty(); }
    /// Lets go of the copies' memory, some megabytes a picture, while the window takes a swapchain's pictures. Nothing
    /// may be pending.
    void release();
    /// Why the last picture could not be shown, once one could not: the window then takes a swapchain's pictures.
    const std::optional<std::string>& failure() const { return failure_; }

private:
    struct Pending {
        std::uint64_t frame;
        /// Held until shown, even if a later picture of another size has replaced it in `copies_`.
        std::shared_ptr<const Buffer> copy;
        UVec2 size;
    };

    void show(const Buffer& copy, UVec2 size);

    Device& device_;
    const NativeWindow& window_;
    /// One for each frame in flight, as large as its last picture.
    std::array<std::shared_ptr<Buffer>, frames_in_flight> copies_;
    /// Oldest first.
    std::deque<Pending> pending_;
    std::optional<std::string> failure_;
};

} // namespace veldra::gpu
