#include "veldra-engine/window/native_window.hpp"

#include "veldra-base/log.hpp"
#include "veldra-base/os/x_window.hpp"
#include "veldra-engine/window/window_fit.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <optional>
#include <string_view>
#include <utility>

#include <SDL.h>
#include <SDL_vulkan.h>

// Only for asking the X server; elsewhere it would bring in the whole of the system's window headers.
#ifdef SDL_VIDEO_DRIVER_X11
#include <SDL_syswm.h>
#endif

namespace veldra {
namespace {

constexpr Logger logger{"veldra_engine::window"};

template <auto release>
struct Releaser {
    void operator()(auto* object) const { release(object); }
};

using Surface = std::unique_ptr<SDL_Surface, Releaser<SDL_FreeSurface>>;

struct VideoSubsystem {
    bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;

    VideoSubsystem() = default;
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;
    ~VideoSubsystem() {
        if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

void set_hints() {
    // Window sizes are then in points, as on the other desktops, and the drawable size in pixels.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // A picture shown without Vulkan goes to the desktop as it is, not through a renderer of SDL's that would first
    // upload it into a texture of its own.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

/// Whether the surface keeps each pixel as the four bytes blue, green, red and one unused, as `show_picture` has them.
bool keeps_blue_green_red(const SDL_Surface& surface) {
    const SDL_PixelFormat& format = *surface.format;
    return format.BytesPerPixel == 4 && format.Rmask == 0x00ff0000 && format.Gmask == 0x0000ff00 &&
           format.Bmask == 0x000000ff;
}

/// Without a display server SDL falls back to drivers that show nothing, and the game would run unseen.
bool has_display() {
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    return driver != "offscreen" && driver != "dummy";
}

/// Borrows the icon's pixels. Null if they are too few for its size.
Surface surface_of(const Icon& icon) {
    constexpr int pixel_bytes = 4;
    if (icon.rgba.size() < std::size_t{icon.size.x} * icon.size.y * pixel_bytes) return nullptr;
    const IVec2 size(icon.size);
    return Surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.rgba.data()), size.x, size.y,
                                                      8 * pixel_bytes, size.x * pixel_bytes, SDL_PIXELFORMAT_RGBA32));
}

/// The room for a window's inside on its display, in points: the display less the task bar and the like, less the
/// window's frame where the desktop draws one. Nothing when the desktop does not say.
std::optional<SDL_Rect> room_for(SDL_Window* window) {
    SDL_Rect usable;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return std::nullopt;
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    return SDL_Rect{usable.x + left, usable.y + top, usable.w - left - right, usable.h - top - bottom};
}

/// Gives a window just made the size of `pixels` in physical pixels, or the largest of its shape that its display has
/// room for, centred there. SDL sizes windows in points, and a desktop that scales them (Windows at 125 or 150 %, as
/// many laptops are set) would otherwise make the window larger than asked, and larger than a screen of 1920 by 1080;
/// Windows keeps no window on the screen, so one larger than a small screen has its edges and title bar beyond it.
void size_in_pixels(SDL_Window* window, IVec2 pixels) {
    IVec2 points;
    IVec2 made;
    SDL_GetWindowSize(window, &points.x, &points.y);
    SDL_GetWindowSizeInPixels(window, &made.x, &made.y);
    if (points.x <= 0 || made.x <= 0) return;
    const float scale = static_cast<float>(made.x) / static_cast<float>(points.x);
    const IVec2 asked = glm::max(IVec2(glm::round(Vec2(pixels) / scale)), IVec2(1));
    const auto room = room_for(window);
    const IVec2 wanted = room ? fit_window(asked, {room->w, room->h}) : asked;
    if (wanted == points) return;
    SDL_SetWindowSize(window, wanted.x, wanted.y);
    if (room) {
        SDL_SetWindowPosition(window, room->x + std::max(0, (room->w - wanted.x) / 2),
                              room->y + std::max(0, (room->h - wanted.y) / 2));
    } else {
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

/// The window's inside in points, as the window system has it. SDL takes a request for full screen as granted and
/// reports the display's size at once, and keeps reporting it after the window returns, while a desktop without a
/// window manager leaves the window as it was: the game would lay out its picture and read its pointer for a screen
/// it does not have. So the size comes from the X server where there is one; SDL's points are X's pixels there.
IVec2 size_in_points(SDL_Window* window) {
    IVec2 points;
    SDL_GetWindowSize(window, &points.x, &points.y);
#ifdef SDL_VIDEO_DRIVER_X11
    // A window nobody sees is never taken to full screen, and asking the server costs a round trip every frame.
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) != 0) return points;
    SDL_SysWMinfo desktop;
    SDL_VERSION(&desktop.version);
    if (SDL_GetWindowWMInfo(window, &desktop) == SDL_TRUE && desktop.subsystem == SDL_SYSWM_X11) {
        if (const auto real = os::x_window_size(desktop.info.x11.display, desktop.info.x11.window)) {
            return IVec2(UVec2(real->width, real->height));
        }
    }
#endif
    return points;
}

/// Copies `wanted` to `shown`, and says whether they differed.
template <class T>
bool update(T& shown, const T& wanted) {
    return shown != wanted && (shown = wanted, true);
}

} // namespace

struct NativeWindow::State {
    VideoSubsystem video;
    std::unique_ptr<SDL_Window, Releaser<SDL_DestroyWindow>> window;
    std::unique_ptr<SDL_Cursor, Releaser<SDL_FreeCursor>> cursor;
    /// What the desktop was last told, or last reported.
    Window shown;
    /// Where the cursor comes back when it is unlocked, in points.
    IVec2 locked_at{0};

    void apply_mode(const Window& wanted) {
        if (update(shown.full_screen, wanted.full_screen)) {
            const Uint32 mode = wanted.full_screen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
            if (SDL_SetWindowFullscreen(window.get(), mode) != 0) logger.warn("full screen: {}", SDL_GetError());
        }
        if (update(shown.size, wanted.size)) {
            const IVec2 points(glm::round(Vec2(wanted.size) / shown.scale_factor));
            SDL_SetWindowSize(window.get(), points.x, points.y);
        }
        if (update(shown.visible, wanted.visible)) (wanted.visible ? SDL_ShowWindow : SDL_HideWindow)(window.get());
        if (update(shown.minimized, wanted.minimized)) {
            (wanted.minimized ? SDL_MinimizeWindow : SDL_RestoreWindow)(window.get());
        }
        // Nothing takes the focus away on request; asking for it raises the window, out of the task bar too.
        if (update(shown.focused, wanted.focused) && wanted.focused) {
            if (shown.minimized) SDL_RestoreWindow(window.get());
            SDL_RaiseWindow(window.get());
        }
    }

    void apply_cursor(const CursorOptions& wanted) {
        if (update(shown.cursor.visible, wanted.visible)) SDL_ShowCursor(wanted.visible ? SDL_ENABLE : SDL_DISABLE);
        if (update(shown.cursor.image, wanted.image)) set_cursor_image(wanted.image.get());
        if (!update(shown.cursor.locked, wanted.locked)) return;
        if (wanted.locked) SDL_GetMouseState(&locked_at.x, &locked_at.y);
        if (SDL_SetRelativeMouseMode(wanted.locked ? SDL_TRUE : SDL_FALSE) != 0) {
            logger.warn("cursor lock: {}", SDL_GetError());
        }
        if (!wanted.locked) SDL_WarpMouseInWindow(window.get(), locked_at.x, locked_at.y);
    }

    void set_cursor_image(const Icon* image) {
        const Surface surface = image ? surface_of(*image) : nullptr;
        const IVec2 hot_spot(image ? image->hot_spot : UVec2(0u));
        SDL_Cursor* made = surface ? SDL_CreateColorCursor(surface.get(), hot_spot.x, hot_spot.y) : nullptr;
        SDL_SetCursor(made ? made : SDL_GetDefaultCursor());
        cursor.reset(made);
    }
};

NativeWindow::NativeWindow(std::unique_ptr<State> state) : state_(std::move(state)) {}
NativeWindow::NativeWindow(NativeWindow&& other) noexcept = default;
NativeWindow::~NativeWindow() = default;

std::expected<NativeWindow, std::string> NativeWindow::open(const Window& window, bool drawable) {
    set_hints();
    auto state = std::make_unique<State>();
    if (!state->video.started) return std::unexpected(SDL_GetError());
    if (!has_display()) return std::unexpected("there is no display server");

    // Made hidden and windowed, so that its size can be set right before anybody sees it; `apply` then shows it and
    // takes it to full screen as asked.
    const IVec2 size(window.size);
    const Uint32 flags =
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN | (drawable ? SDL_WINDOW_VULKAN : 0);
    state->window.reset(
        SDL_CreateWindow(window.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags));
    if (!state->window) return std::unexpected(SDL_GetError());
    size_in_pixels(state->window.get(), size);
    state->shown = {.title = window.title, .size = window.size, .full_screen = false, .visible = false};
    SDL_StartTextInput();

    NativeWindow native(std::move(state));
    native.apply(window);
    return native;
}

SDL_Window* NativeWindow::handle() const {
    return state_->window.get();
}

std::vector<const char*> NativeWindow::vulkan_instance_extensions() const {
    unsigned count = 0;
    if (!SDL_Vulkan_GetInstanceExtensions(handle(), &count, nullptr)) return {};
    std::vector<const char*> names(count);
    SDL_Vulkan_GetInstanceExtensions(handle(), &count, names.data());
    return names;
}

std::expected<VkSurfaceKHR_T*, std::string> NativeWindow::create_vulkan_surface(VkInstance_T* instance) const {
    VkSurfaceKHR surface = nullptr;
    if (!SDL_Vulkan_CreateSurface(handle(), instance, &surface)) return std::unexpected(SDL_GetError());
    return surface;
}

std::expected<void, std::string> NativeWindow::show_picture(ByteView pixels, UVec2 size, std::size_t row_bytes) const {
    constexpr std::size_t pixel_bytes = 4;
    const std::size_t used_row_bytes = std::size_t{size.x} * pixel_bytes;
    if (row_bytes < used_row_bytes) return std::unexpected("the picture's rows overlap");
    if (size.y > 0 && pixels.size() < (size.y - 1) * row_bytes + used_row_bytes)
        return std::unexpected("the picture is too short");
    SDL_Surface* surface = SDL_GetWindowSurface(handle());
    if (!surface) return std::unexpected(SDL_GetError());
    if (!keeps_blue_green_red(*surface)) {
        return std::unexpected(
            fmt::format("the window keeps its pixels as {}", SDL_GetPixelFormatName(surface->format->format)));
    }
    const UVec2 shared = glm::min(size, UVec2(IVec2(surface->w, surface->h)));
    auto* target = static_cast<std::uint8_t*>(surface->pixels);
    for (std::uint32_t row = 0; row < shared.y; ++row) {
        const ByteView from = pixels.subspan(row * row_bytes, std::size_t{shared.x} * pixel_bytes);
        // GCC 12's `ranges::copy` would move these one byte at a time.
        std::copy(from.begin(), from.end(),
                  target + static_cast<std::size_t>(row) * static_cast<std::size_t>(surface->pitch));
    }
    if (SDL_UpdateWindowSurface(handle()) != 0) return std::unexpected(SDL_GetError());
    return {};
}

void NativeWindow::apply(const Window& window) {
    if (update(state_->shown.title, window.title)) SDL_SetWindowTitle(handle(), window.title.c_str());
    if (update(state_->shown.icon, window.icon) && window.icon) {
        if (const Surface surface = surface_of(*window.icon)) SDL_SetWindowIcon(handle(), surface.get());
    }
    state_->apply_mode(window);
    state_->apply_cursor(window.cursor);
}

bool NativeWindow::read_back(Window& window) {
    // A field that the program has written since the last `apply` keeps its wish.
    bool differs = false;
    const auto report = [&]<class T>(T Window::* field, T actual) {
        const bool untouched = window.*field == state_->shown.*field;
        state_->shown.*field = actual;
        if (untouched) differs |= update(window.*field, actual);
    };

    const Uint32 flags = SDL_GetWindowFlags(handle());
    report(&Window::minimized, (flags & SDL_WINDOW_MINIMIZED) != 0);
    report(&Window::focused, (flags & SDL_WINDOW_INPUT_FOCUS) != 0);

    // SDL's pixels and points may both be the size it assumed, but their ratio is the display's scale.
    IVec2 assumed;
    IVec2 pixels;
    SDL_GetWindowSize(handle(), &assumed.x, &assumed.y);
    SDL_GetWindowSizeInPixels(handle(), &pixels.x, &pixels.y);
    const IVec2 points = size_in_points(handle());
    if (assumed.x > 0 && pixels.x > 0 && points.x > 0 && points.y > 0) {
        const float scale = static_cast<float>(pixels.x) / static_cast<float>(assumed.x);
        report(&Window::size, UVec2(glm::max(IVec2(glm::round(Vec2(points) * scale)), IVec2(1))));
        report(&Window::scale_factor, scale);
    }

    IVec2 cursor = state_->locked_at;
    if (!state_->shown.cursor.locked) SDL_GetMouseState(&cursor.x, &cursor.y);
    const bool has_cursor = SDL_GetMouseFocus() == handle();
    report(&Window::cursor_position, has_cursor ? std::optional(Vec2(cursor) * window.scale_factor) : std::nullopt);
    return differs;
}

} // namespace veldra
