/*
 * Turns the path of a web request into a file below a folder by checking each segment before it is
 * appended.
 */
#include "standin/serve/served_files.hpp"

#include "veldra-base/files.hpp"
#include "veldra-base/text.hpp"

namespace standin {

std::optional<std::filesystem::path> file_below(const std::filesystem::path& root, std::string_view path) {
    // Only one slash is dropped, so "//a" still begins with an empty segment and names none.
    if (path.starts_with('/')) path.remove_prefix(1);
    if (path.empty() || path.find_first_of("\\:") != std::string_view::npos || path.contains('\0')) return std::nullopt;
    std::filesystem::path file = root;
    for (const std::string_view segment : veldra::split(path, '/')) {
        if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
        file /= veldra::path_from_text(segment);
    }
    if (!veldra::is_file(file)) return std::nullopt;
    return file;
}

} // namespace standin
