#pragma once

#include "standin/content/content.hpp"

namespace standin {

/// Loading and title art, the web host's pictures, rank badges, the editor's icons, the button skin and the cursor.
void add_interface_art(Content& content);

} // namespace standin
