#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace standin {

/// The file at an address's path below `root`, if it is a file there. A path that could leave the folder (a ".."
/// segment, a backslash, a drive letter) names none.
std::optional<std::filesystem::path> file_below(const std::filesystem::path& root, std::string_view path);

} // namespace standin
