#include "veldra-engine/gpu/releaser.hpp"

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
    while (std::optional<std::function<void()>> call = calls_.receive())
        (*call)();
}

} // namespace veldra::gpu
