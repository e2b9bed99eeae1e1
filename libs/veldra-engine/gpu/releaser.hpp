#pragma once

#include "veldra-base/channel.hpp"

#include <functional>
#include <thread>

namespace veldra::gpu {

/// Frees what nothing uses any longer on a thread of its own, in the order it was handed over: the device's memory,
/// pixels, and objects whose destruction touches nothing else. The pages of a large block or of a picture's pixels are
/// unmapped as they go, which took the main thread 1-2.5 ms in a frame that let a site go; the system has them back
/// a moment later, and nothing needs them sooner.
class Releaser {
public:
    Releaser();
    Releaser(const Releaser&) = delete;
    Releaser& operator=(const Releaser&) = delete;
    ~Releaser() { finish(); }

    /// Runs `call` after all that was handed over before it. It may only free what nothing uses any longer, and
    /// touch nothing else of the caller's.
    void release(std::function<void()> call);

    /// Returns once all that was handed over is done, and ends the thread; what comes after runs at once.
    void finish();

private:
    void serve();

    Channel<std::function<void()>> calls_;
    std::jthread thread_;
};

} // namespace veldra::gpu
