// Components that screens put on their nodes, and that the kit's systems act on.
#pragma once

#include "base/prelude.hpp"
#include "veldra-engine/render/color.hpp"

#include <cstddef>
#include <string>

namespace halvoria {

/// The main button of a screen. It keeps its fill under the pointer, and the gamepad focus starts on it.
struct Primary {};

/// Where the gamepad focus starts on a screen without a `Primary`.
struct Preferred {};

/// Buttons inside this node stand beside the screen, as the notices above the title menu do: the gamepad reaches
/// them, but the focus of a screen does not start on them, however high they are stacked. Only a window that the
/// player opened over the screen takes the first focus from it.
struct Aside {};

/// A button with fills of its own. The node's fill follows whenever this changes.
struct OwnGround {
    Color rest;
    Color hover;

    bool operator==(const OwnGround&) const = default;
};

/// A node that is only decoration.
struct Ornament {};

/// The free stretch of a screen's top bar, between its parts, where a notice covers nothing.
struct NoticeRoom {};

/// Cards that may reach down into the window's bottom right corner in a small window, where the version stands: it
/// then stands beside them.
struct CornerCards {};

/// A node that a screen's notices stand under, where its top bar is full: they then cover neither the bar nor the
/// screen's own message below it.
struct NoticeShelf {};

/// A text with a wording for keyboard and mouse, and one for the gamepad. If that is empty, the first serves both.
struct Dual {
    std::string keys;
    std::string pad;

    bool operator==(const Dual&) const = default;
};

/// A node that is displayed only with some devices.
struct Hint {
    bool with_keys = true;
    bool with_pad = true;
};

/// The texts directly inside this node show the key or gamepad button of an ability slot.
struct SlotKey {
    std::size_t slot = 0;
};

/// The node's text, or that of its first child with one, is translated anew when the language changes.
struct PadWords {
    std::string key;
    bool upper = false;
};

/// As `PadWords`, for the gamepad wording of a `Dual`.
struct Words {
    std::string key;
};

/// A text whose size shrinks as it gets longer.
struct HeroName {};

/// A node that covers the whole screen behind the menus; the menu scenery gives it its picture.
struct MenuCover {};

/// The parent of the menu's music. It fades out and is despawned once a race or the editor begins.
struct MenuMusic {};

} // namespace halvoria
