// The news of this build, and the whole history of changes.
#pragma once

#include "ui/kit.hpp"

#include <span>
#include <string>

namespace halvoria::menu {

/// `release_notes`: the notes of a newer release that the updater found; empty without one.
void spawn_news_picker(UiBuilder parent, std::span<const std::string> release_notes);

void spawn_patch_notes_picker(UiBuilder parent, std::span<const std::string> release_notes);

} // namespace halvoria::menu
