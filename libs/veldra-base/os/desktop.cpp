#include "veldra-base/os/desktop.hpp"

#include <algorithm>

#include "veldra-base/environment.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/os/native.hpp"

namespace veldra::os {
namespace {

Path user_data_base() {
    if (const auto folder = env_text("LOCALAPPDATA")) return path_from_text(*folder);
    if (const auto folder = env_text("XDG_DATA_HOME")) return path_from_text(*folder);
    if (const auto home = env_text("HOME")) return path_from_text(*home) / ".local" / "share";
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
