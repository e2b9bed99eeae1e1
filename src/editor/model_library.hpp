// The object library: every model of the game data that suits a course, with readable names, a kind, an era and a
// place, built once per process and kept as a list of paths in a cache file.
#pragma once

#include "base/prelude.hpp"
#include "veldra-base/files.hpp"
#include "veldra-engine/tasks/task.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veldra::casc {
class CascStorage;
}

namespace halvoria::editor {

/// What a library object is, for the tray's filters.
enum class ObjectKind : std::uint8_t {
    Crates,
    Furniture,
    Nature,
    Building,
    Bridges,
    Fences,
    Light,
    Vehicles,
    Deco,
    Other
};

inline constexpr std::size_t object_kind_count = 10;

/// The newest expansion that an object's era can name.
inline constexpr std::uint8_t newest_era = 11;

/// The name of the cache file in the game data's cache folder.
inline constexpr std::string_view catalog_file_name = "editor-catalog.txt";

struct LibraryObject {
    /// German, English; equal names are numbered " #2".
    std::array<std::string, 2> names{};
    /// The lower-cased path and names, for the tray's search.
    std::string search{};
    /// The lower-cased folder of the place the model belongs to, such as "kultiras".
    std::optional<std::string> place{};
    std::uint32_t fdid = 0;
    ObjectKind kind = ObjectKind::Other;
    /// 1 to 11 for an expansion's folder; 0 when the path names none.
    std::uint8_t era = 0;

    bool operator==(const LibraryObject&) const = default;
};

using Catalog = std::vector<LibraryObject>;
using SharedCatalog = std::shared_ptr<const Catalog>;

/// Resource: the object library.
struct Library {
    /// Empty until the catalog task has finished; never changed afterwards.
    SharedCatalog catalog = std::make_shared<const Catalog>();
    std::optional<Task<Catalog>> task{};
    /// The task is started once per process.
    bool started = false;
};

/// A model of the listfile, as the catalog file keeps it.
struct CatalogLine {
    std::uint32_t fdid = 0;
    std::string path{};

    bool operator==(const CatalogLine&) const = default;
};

/// Whether a listfile path names a model that may become a course object.
bool passes_path_test(std::string_view path);

LibraryObject classify(std::uint32_t fdid, std::string_view path);

/// The readable name of a model's file when no dictionary word matches: "8kt_crate01.m2" gives "Crate". Empty when
/// nothing of the file name is left.
std::string fallback_piece_name(std::string_view path);

/// Lines that are not "id;path" with a decimal id of 32 bits are skipped.
std::vector<CatalogLine> parse_catalog_file(std::string_view text);
std::string catalog_file_text(const std::vector<CatalogLine>& lines);

/// The models of the storage's listfile that the library offers, in listfile order.
std::vector<CatalogLine> catalog_lines(const casc::CascStorage& storage);

/// Numbers equal names per language, " #1", " #2" in FileDataID order, and adds them to the search texts.
void number_equal_names(Catalog& catalog);

/// The catalog task's body: reads the cache file in `cache` when it holds a model, else walks the listfile and
/// writes the file. Sorted by FileDataID.
Catalog build_catalog(const std::optional<Path>& cache, const std::shared_ptr<const casc::CascStorage>& storage);

/// The kind's display name in the current language.
std::string object_kind_key(ObjectKind kind);

} // namespace halvoria::editor
