#pragma once

#include "base/editor_run.hpp"
#include "base/race_choice.hpp"

#include <cstdint>
#include <string>

namespace halvoria::race {

/// The key under which a race's best times, splits, ghosts and boards are filed: "Solo-Fennhalde",
/// "custom:Solo:My course", "endlos", "woche-2950", or "editor" for the editor's test run.
std::string race_key(const RaceChoice& choice, const editor::EditorRun& run, std::uint64_t week);

/// In the current week.
std::string race_key(const RaceChoice& choice, const editor::EditorRun& run);

} // namespace halvoria::race
