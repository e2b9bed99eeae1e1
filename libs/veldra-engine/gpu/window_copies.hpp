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
/// draws the window's picture straight into the processor's memory where it offers that, and otherwise copies it
/// there at the end of its frame; once the frame has finished the picture goes to the window through the desktop's
/// shared memory, while the device draws the next frame.
class WindowCopies {
public:
    WindowCopies(Device& device, const NativeWindow& window) : device_(device), window_(window) {}
    WindowCopies(const WindowCopies&) = delete;
    WindowCopies& operator=(const WindowCopies&) = delete;

    /// A picture of `size` for the window to be drawn into, in memory that the processor reads, other than `last`,
    /// the last frame's: so that one is kept until shown while this frame draws. They take turns, one for each frame
    /// in flight, so that the one given was last drawn before the last frame, which must have been shown. Null where
    /// the device offers no such picture, which leaves the window's picture to be copied out by `record`.
    Texture* picture_after(const Texture* last, UVec2 size);
    /// Has `picture`, drawn by `frame`, shown by `show_finished` once `frame` has finished: one of `picture_after`'s
    /// straight from its memory, any other through a copy recorded at the end of `frame`'s commands. `frame` must be
    /// submitted before the next `show_finished`, and the picture of the last frame that used the same copy must have
    /// been shown.
    void record(Frame& frame, Texture& picture);
    /// Shows the pictures of the frames that `is_finished` (given a frame's number) says the device has finished, in
    /// the order of their frames: it stops at the first whose frame has not, so that none is shown over a later one.
    void show_finished(const std::function<bool(std::uint64_t frame)>& is_finished);
    /// Whether a picture waits for its frame to finish.
    bool has_pending() const { return !pending_.empty(); }
    /// Lets go of the copies' and pictures' memory, some megabytes a picture, while the window takes a swapchain's
    /// pictures. Nothing may be pending, and no later frame may draw into a picture of `picture_after`'s.
    void release();
    /// Why the last picture could not be shown, once one could not: the window then takes a swapchain's pictures.
    const std::optional<std::string>& failure() const { return failure_; }

private:
    struct Pending {
        std::uint64_t frame;
        /// Holds `pixels` until shown, even if a later picture of another size has taken its place.
        std::shared_ptr<const void> holder;
        ByteView pixels;
        UVec2 size;
        std::size_t row_bytes;
    };

    /// Whether the device offers `picture_after`'s pictures of `size`, asked once for each size.
    bool offers_pictures(UVec2 size);
    void copy(Frame& frame, Texture& picture);
    void show(const Pending& picture);

    Device& device_;
    const NativeWindow& window_;
    /// One for each frame in flight, as large as its last picture.
    std::array<std::shared_ptr<Texture>, frames_in_flight> pictures_;
    std::array<std::shared_ptr<Buffer>, frames_in_flight> copies_;
    /// The last size asked about, and whether the device offers its pictures.
    std::optional<std::pair<UVec2, bool>> offered_;
    /// Oldest first.
    std::deque<Pending> pending_;
    std::optional<std::string> failure_;
};

} // namespace veldra::gpu
