/*
 * Asks the operating system for its own error box first and falls back to SDL's when that gives no
 * answer.
 */
#include "veldra-engine/window/message_box.hpp"

#include "veldra-base/os/desktop.hpp"

#include <SDL.h>

namespace veldra {

bool show_error_box(const std::string& caption, const std::string& text) {
    if (const auto shown = os::show_system_error_box(caption, text)) return *shown;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) == 0;
}

} // namespace veldra
