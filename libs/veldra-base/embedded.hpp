#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

namespace veldra {

/// A file that the build placed inside the program (cmake/Embed.cmake). Its bytes are aligned to four.
struct EmbeddedFile {
    std::string_view name;
    std::span<const std::uint8_t> bytes;

    std::string_view text() const { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
};

/// A set of embedded files. Safe from any thread, and valid as long as the program runs.
class EmbeddedFiles {
public:
    explicit EmbeddedFiles(std::span<const EmbeddedFile> files) : files_(files) {}

    /// The file of that name, or null.
    const EmbeddedFile* find(std::string_view name) const {
        auto found = std::ranges::find(files_, name, &EmbeddedFile::name);
        return found == files_.end() ? nullptr : &*found;
    }

    auto begin() const { return files_.begin(); }
    auto end() const { return files_.end(); }

private:
    std::span<const EmbeddedFile> files_;
};

namespace embedded {

/// The engine's compiled shaders by source name ("ui.frag"), and "DejaVuSans.ttf".
EmbeddedFiles engine_files();

/// The compiled shaders of veldra-render, by source name.
EmbeddedFiles render_files();

/// Everything in assets/ by its path there ("locales/de/menu.ftl"), and the game's fonts under "fonts/".
EmbeddedFiles game_files();

} // namespace embedded
} // namespace veldra
