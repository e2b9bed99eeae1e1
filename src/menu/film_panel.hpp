// The framed picture of a mode's title clip, on the mode page and the setup page.
#pragma once

#include "ui/kit.hpp"

namespace halvoria {
struct TitleClips;
}

namespace halvoria::menu {

UiBuilder film_panel(UiBuilder parent, const TitleClips* film);

} // namespace halvoria::menu
