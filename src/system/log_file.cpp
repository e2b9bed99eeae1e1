#include "system/log_file.hpp"

namespace halvoria {

Path log_file_path(const Path& logs_folder) {
    return logs_folder / "halvoria.log";
}

std::optional<LogFile> start_log_file(const Path& logs_folder, std::string_view earlier) {
    if (!create_folders(logs_folder)) return std::nullopt;
    const Path path = log_file_path(logs_folder);
    // A first start has nothing to keep, and a log still held open elsewhere is simply overwritten.
    (void)rename_path(path, logs_folder / "halvoria.old.log");
    // The file is emptied once and then only appended to, so that a crash appended through another handle survives.
    auto log = add_log_file(path, earlier);
    return log ? std::optional(std::move(*log)) : std::nullopt;
}

} // namespace halvoria
