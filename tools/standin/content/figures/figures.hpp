#pragma once

#include "standin/content/content.hpp"

namespace standin {

/// The heroes' bodies and outfits, the creatures, the mounts and the polymorph creature, with their table rows.
void add_figures(Content& content);

} // namespace standin
