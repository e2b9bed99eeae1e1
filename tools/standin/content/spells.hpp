#pragma once

#include "standin/content/content.hpp"

namespace standin {

/// Content module: the abilities' spells with their names, icons, visuals and sounds, and the kits of combat states.
void add_spells(Content& content);

} // namespace standin
