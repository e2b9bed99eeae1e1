// The All tab's list: the object library filtered by view, era and search words, sorted by readable name, and kept
// until the filter changes.
#pragma once

#include "editor/model_library.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace halvoria::editor {

/// Everything the All tab's list depends on. Equal keys give equal lists.
struct LibraryFilter {
    std::uint8_t view = 0;
    std::uint8_t era = 255;
    /// Lower-cased.
    std::string search;
    std::size_t catalog_size = 0;
    /// Of the favourites or recent models in their order; none for the other views.
    std::optional<std::uint64_t> list_hash;
    std::uint32_t language = 0;

    bool operator==(const LibraryFilter&) const = default;
};

/// A list of FileDataIDs with the filter it was made for.
struct LibraryList {
    LibraryFilter filter;
    std::shared_ptr<const std::vector<std::uint32_t>> models;
};

/// What to list from: the view, era and search of the tray, its favourites and recent models.
struct LibraryChoice {
    std::uint8_t view = 0;
    std::uint8_t era = 255;
    std::string_view search;
    std::span<const std::uint32_t> favourites;
    /// Newest first.
    std::span<const std::uint32_t> recent;
};

/// The hash of a list of models that tells one content or order from another.
std::uint64_t models_hash(std::span<const std::uint32_t> models);

/// Whether one lower-cased search word finds the object, in its own search text or by the English words that a German
/// word stands for in model paths.
bool search_word_matches(const LibraryObject& object, std::string_view word);

/// The All tab's models; `cached` is used again when it was made for the same filter, and replaced otherwise.
std::shared_ptr<const std::vector<std::uint32_t>> library_models(const Catalog& catalog, const LibraryChoice& choice,
                                                                 std::optional<LibraryList>& cached);

} // namespace halvoria::editor
