#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace veldra::gpu {

/// Frees what nothing uses any longer on a thread of its own, in the order it was handed over: the device's memory,
/// pixels, and objects whose destruction touches nothing else. The pages of a large block or of a picture's pixels are
/// unmapped as they go, which took the main thread 1-2.5 ms in a frame that let a site go; the system has them back
/// a moment later, and nothing needs them sooner.
///
/// Handing over takes no lock that the thread takes: it gives way to the main thread, and a busy machine pre-empted it
/// while it held the lock of a queue, which kept the main thread waiting for up to 7 ms in a frame that let a site go.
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
    struct Handed {
        std::function<void()> call;
        Handed* next;
    };

    void serve();
    /// Runs what was taken off `handed_`, which holds the newest first, oldest first.
    static void run_in_order(Handed* newest);

    /// What is handed over and not yet taken, newest first.
    std::atomic<Handed*> handed_ = nullptr;
    /// Rises with every hand-over and with the call to finish.
    std::atomic<std::uint32_t> handings_ = 0;
    std::atomic<bool> finishing_ = false;
    std::atomic<bool> finished_ = false;
    std::jthread thread_;
};

} // namespace veldra::gpu
