#pragma once

#include "veldra-engine/gpu/buffer.hpp"
#include "veldra-engine/gpu/swapchain.hpp"

#include <array>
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

    /// Records the copy of `picture` at the end of `frame`'s commands; the picture is shown once `frame` has finished.
    /// `frame`'s commands from an earlier `begin` must have finished.
    void record(Frame& frame, Texture& picture);
    /// Why the last picture could not be shown, once one could not: the window then takes a swapchain's pictures.
    const std::optional<std::string>& failure() const { return failure_; }

private:
    void show(const Buffer& copy, UVec2 size);

    Device& device_;
    const NativeWindow& window_;
    /// One for each frame in flight, as large as its last picture.
    std::array<std::shared_ptr<Buffer>, frames_in_flight> copies_;
    std::optional<std::string> failure_;
};

} // namespace veldra::gpu
