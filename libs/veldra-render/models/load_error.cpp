/*
 * Turns load failures into log text and wraps storage reads so that their errors name what was
 * being read.
 */
#include "veldra-render/models/load_error.hpp"

#include "veldra-casc/casc.hpp"

#include <fmt/format.h>

namespace veldra::render {

std::string LoadError::text() const {
    if (const auto* error = std::get_if<Storage>(&kind)) {
        return fmt::format("{}: {}", error->what, error->cause.message());
    }
    if (const auto* error = std::get_if<Format>(&kind)) return fmt::format("{}: {}", error->what, error->cause.text());
    // Cannot throw for a `Storage` or `Format` error, as both have returned above.
    return std::get<Other>(kind).message;
}

std::string file_label(const casc::CascStorage& storage, std::uint32_t file) {
    if (auto path = storage.path_for_file_id(file)) return *std::move(path);
    return fmt::format("FileDataID {}", file);
}

Loaded<Bytes> read_game_file(const casc::CascStorage& storage, std::uint32_t file, std::string what) {
    auto bytes = storage.read_file(file);
    if (bytes) return *std::move(bytes);
    // `what` is used only on failure; a successful read discards it.
    return std::unexpected(LoadError{LoadError::Storage{std::move(what), std::move(bytes).error()}});
}

} // namespace veldra::render
