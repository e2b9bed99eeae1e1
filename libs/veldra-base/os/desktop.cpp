#include "veldra-base/os/desktop.hpp"

#include <algorithm>

#include "veldra-base/environment.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/os/native.hpp"

namespace veldra::os {
namespace {

/// An empty or relative value counts as unset, as the XDG base directory rules say: a relative one would put the
/// saves wherever the game happens to be started.
std::optional<Path> absolute_folder(std::string_view variable) {
    const auto text = env_text(variable);
    if (!text || text->empty()) return std::nullopt;
    Path folder = path_from_text(*text);
    return folder.is_absolute() ? std::optional(std::move(folder)) : std::nullopt;
}

Path user_data_base() {
    if (auto folder = absolute_folder("LOCALAPPDATA")) return *folder;
    if (auto folder = absolute_folder("XDG_DATA_HOME")) return *folder;
    if (auto home = absolute_folder("HOME")) return *home / ".local" / "share";
    return ".";
}

bool is_web_address(std::string_view address) {
    const auto breaks_argument = [](unsigned char c) { return c <= ' ' || c == '"'; };
    return (address.starts_with("https://") || address.starts_with("http://")) &&
           std::ranges::none_of(address, breaks_argument);
}

} // namespace

Path user_data_dir(std::string_view name) {
    return user_data_base() / path_from_text(name);
}

IoResult<> open_url(std::string_view address) {
    if (!is_web_address(address)) return io_failure(std::errc::invalid_argument);
    return start_process(native::browser_command(std::string(address)));
}

} // namespace veldra::os
