#pragma once

#include "base/prelude.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/log.hpp"

#include <optional>
#include <string_view>

// The log file in the per-user folder, beside the previous run's.
namespace halvoria {

/// What reaches the console and the file: info and above, with the engine's back ends held to their warnings, and
/// the graphics device, whose problems end in a render error anyway, to its errors.
inline constexpr std::string_view log_filter =
    "info,veldra_engine::gpu=error,veldra_engine::audio=warn,veldra_engine::window=warn";

/// "halvoria.log" in `logs_folder`.
Path log_file_path(const Path& logs_folder);

/// Keeps the last run's log as "halvoria.old.log", starts "halvoria.log" with the lines logged `earlier` and writes
/// every later event to it. A game that still runs keeps its log: while one writes "halvoria.log", this run leaves
/// both files as they are and writes the first of "halvoria-2.log", "halvoria-3.log", ... that no running game
/// writes. Nothing when the folder or the file cannot be made: the run then logs to the console alone.
std::optional<LogFile> start_log_file(const Path& logs_folder, std::string_view earlier = {});

/// For a run that starts the copy of the game that follows it, just before: the copy then takes "halvoria.log" and
/// this run's log becomes the old one, as if this run had already ended. `keep_log_file` takes it back when the copy
/// did not start.
void hand_log_file_on();
void keep_log_file();

} // namespace halvoria
