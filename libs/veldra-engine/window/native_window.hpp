#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-engine/window/window.hpp"

#include <expected>
#include <memory>
#include <string>
#include <vector>

// NOLINTBEGIN(readability-identifier-naming): the libraries' own names, declared ahead of their headers.
struct SDL_Window;
struct VkInstance_T;
struct VkSurfaceKHR_T;
// NOLINTEND(readability-identifier-naming)

namespace veldra {

/// Resource: the desktop's window behind `Window`. Absent in hidden runs. Main thread only.
class NativeWindow {
public:
    /// `drawable` asks for a window that Vulkan can present to.
    static std::expected<NativeWindow, std::string> open(const Window& window, bool drawable);

    NativeWindow(NativeWindow&& other) noexcept;
    ~NativeWindow();

    /// The instance extensions that `create_vulkan_surface` needs.
    std::vector<const char*> vulkan_instance_extensions() const;
    /// Takes a `VkInstance` and gives a `VkSurfaceKHR`, which the caller destroys before this window goes.
    /// Resources are destroyed in the reverse order of their arrival, so a later resource may own it.
    std::expected<VkSurfaceKHR_T*, std::string> create_vulkan_surface(VkInstance_T* instance) const;

    /// Shows a picture of `size` pixels, a row every `row_bytes`, bytes in the order blue, green, red and an alpha that
    /// is ignored, without Vulkan: through the desktop's shared memory where it has any. The part that the window does
    /// not have room for is left out, and the room that the picture does not fill keeps what it had. Fails where the
    /// desktop keeps its pixels in another layout, or has none for this window.
    std::expected<void, std::string> show_picture(ByteView pixels, UVec2 size, std::size_t row_bytes) const;

    /// Carries out what the program has written to `window`.
    void apply(const Window& window);
    /// Writes into `window` what the desktop has made of it, and says whether anything differs.
    bool read_back(Window& window);

    SDL_Window* handle() const;

private:
    struct State;
    explicit NativeWindow(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

} // namespace veldra
