#pragma once

#include "base/prelude.hpp"
#include "veldra-base/files.hpp"

#include <string_view>

// Where the game keeps its files. None of these creates a folder. Safe from any thread.
namespace halvoria {

/// The name of the per-user folder.
inline constexpr std::string_view product_folder = "HalvoriaVavo";

/// The per-user folder, which holds "saves", "cache" and "logs". Worked out on the first call and kept.
Path data_folder();

/// "saves" in the per-user folder, whatever `HALVORIA_SAVES` says. Worked out on the first call and kept.
Path default_saves_folder();

/// Settings, profile, own courses and ghosts. `HALVORIA_SAVES`, looked at on every call, moves it.
Path saves_folder();

/// Renames a save that cannot be read and warns of it, so that the next save does not destroy what could be mended.
void set_aside_unreadable(const Path& file, std::string_view reason);

} // namespace halvoria
