#pragma once

#include "combat/ability.hpp"
#include "veldra-base/files.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/models/install.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Lists which files of the game data a run reads, so that the content manifest can be built from it.
namespace halvoria::race {

/// `ids` joined by line breaks into `path`, and "id;path" lines into `path` with ".paths" appended. Errors are let
/// be: the next write tries again.
void write_recorded_files(const Path& path, const std::vector<std::uint32_t>& ids,
                          const std::vector<std::pair<std::uint32_t, std::string>>& paths);

/// The creature displays that racers ride, ascending, each once.
std::vector<std::uint32_t> mount_displays();

struct PathRecording {
    bool started = false;
    /// Real seconds since start-up.
    float last_write = 0.0f;
};

/// Under `HALVORIA_RECORD`: notes what is read from the game data, and writes it out every few seconds.
void record_paths(const render::Install* install, const RealClock& clock, Local<PathRecording> state);

/// Under `HALVORIA_RECORD_ALL`: once, reads every sound and loads every model that a race may need.
void record_all_paths(Commands commands, const render::Install* install, const combat::AbilityList* abilities,
                      Local<bool> done);

} // namespace halvoria::race
