#include "veldra-engine/gpu/releaser.hpp"

#include "veldra-base/os/process.hpp"
#include "veldra-base/thread.hpp"

namespace veldra::gpu {

Releaser::Releaser() : thread_(start_thread("veldra-release", [this] { serve(); })) {}

void Releaser::release(std::function<void()> call) {
    if (calls_.closed()) {
        call();
        return;
    }
    calls_.send(std::move(call));
}

void Releaser::finish() {
    calls_.close();
    if (thread_.joinable()) thread_.join();
}

void Releaser::serve() {
    // Woken for what a frame lets go of, several times in most frames while a site streams in; what it destroys is
    // never waited for.
    os::wake_without_preempting();
    while (std::optional<std::function<void()>> call = calls_.receive())
        (*call)();
}

} // namespace veldra::gpu
