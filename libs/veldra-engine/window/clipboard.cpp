/*
 * Reads and writes either the desktop's clipboard through SDL or a string of its own, as
 * `on_desktop_` decides. A default `Clipboard` keeps to its own string, and only `of_desktop`
 * makes one that talks to SDL. Both report failures as a `ClipboardError`, whose `text` words them
 * for display.
 */
#include "veldra-engine/window/clipboard.hpp"

#include <memory>

#include <SDL.h>

namespace veldra {
namespace {

std::unexpected<ClipboardError> desktop_error() {
    // Copied at once, because SDL keeps the message in a buffer that later errors overwrite.
    std::string description = SDL_GetError();
    // SDL's words when another program holds the clipboard open, which only Windows allows.
    if (description.starts_with("Couldn't open clipboard"))
        return std::unexpected(ClipboardError{ClipboardError::Kind::Occupied});
    return std::unexpected(ClipboardError{ClipboardError::Kind::Unknown, std::move(description)});
}

} // namespace

std::string ClipboardError::text() const {
    switch (kind) {
    case Kind::Empty:
        return "The clipboard contents were not available in the requested format or the clipboard is empty.";
    case Kind::Unsupported: return "The selected clipboard is not supported with the current system configuration.";
    case Kind::Occupied: return "The native clipboard is not accessible due to being held by another party.";
    case Kind::Conversion:
        return "The image or the text that was about the be transferred to/from the clipboard could not be converted "
               "to the appropriate format.";
    // Leaves the switch to reach the only message that carries the description.
    case Kind::Unknown: break;
    }
    return "Unknown error while interacting with the clipboard: " + description;
}

Clipboard Clipboard::of_desktop() {
    Clipboard clipboard;
    clipboard.on_desktop_ = true;
    return clipboard;
}

// A success is never an empty string: nothing copied and an empty text both give `Kind::Empty`.
std::expected<std::string, ClipboardError> Clipboard::text() const {
    std::string text = own_text_;
    if (on_desktop_) {
        // SDL's clipboard belongs to its video subsystem, so without that there is nothing to ask.
        if (!SDL_WasInit(SDL_INIT_VIDEO)) return std::unexpected(ClipboardError{ClipboardError::Kind::Unsupported});
        // SDL allocates the string, so it must be freed with `SDL_free`.
        const std::unique_ptr<char, decltype(&SDL_free)> copy(SDL_GetClipboardText(), SDL_free);
        if (!copy) return desktop_error();
        text = copy.get();
    }
    if (text.empty()) return std::unexpected(ClipboardError{ClipboardError::Kind::Empty});
    return text;
}

// Text with a zero byte is refused for both kinds of clipboard, so a test on the program's own one
// meets the same rule. On failure the previous own text stays.
std::expected<void, ClipboardError> Clipboard::set_text(const std::string& text) {
    // The desktop would cut the text short there.
    if (text.contains('\0')) return std::unexpected(ClipboardError{ClipboardError::Kind::Conversion});
    if (!on_desktop_) {
        own_text_ = text;
    } else if (SDL_SetClipboardText(text.c_str()) != 0) {
        return desktop_error();
    }
    return {};
}

} // namespace veldra
