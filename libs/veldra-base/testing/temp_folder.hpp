#pragma once

#include <string_view>

#include "veldra-base/fatal.hpp"
#include "veldra-base/files.hpp"

namespace veldra {

/// A fresh, empty folder that is removed with all in it.
class TempFolder {
public:
    TempFolder() { ensure(create_folders(path_).has_value(), "cannot create a temporary folder"); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() { (void)remove_folder(path_); }

    [[nodiscard]] const Path& path() const { return path_; }
    Path operator/(const Path& relative) const { return path_ / relative; }

    /// Writes a file, with the folders above it, and gives its path.
    Path write(const Path& relative, ByteView content) const {
        if (auto written = replace_file(path_ / relative, content); !written) {
            fatal("cannot write " + path_text(relative) + " in a temporary folder: " + written.error().message());
        }
        return path_ / relative;
    }

    Path write(const Path& relative, std::string_view content) const { return write(relative, bytes_of(content)); }

private:
    Path path_ = temporary_sibling(std::filesystem::temp_directory_path() / "veldra-test");
};

} // namespace veldra
