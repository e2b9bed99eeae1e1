/*
 * Turns model paths into the catalog of objects that the editor lists, each with a German and an
 * English name, a kind, an era, a place and a search text. build_catalog takes ids and paths from
 * a cache file or, failing that, from the storage's listfile, where unsuitable paths are dropped.
 * classify then derives everything else from the path alone, equal names get numbers, and the
 * result is sorted by fdid. Only ids and paths are cached, so a change to the naming or the kinds
 * takes effect without a new cache file.
 */
#include "editor/model_library.hpp"

#include "base/i18n.hpp"
#include "editor/model_names.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"
#include "veldra-casc/casc.hpp"

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <tuple>

namespace halvoria::editor {
namespace {

constexpr Logger logger{"halvoria::editor::library"};

/// Effects, sky, water, helpers and other models that are no solid thing to stand on.
constexpr auto excluded_fragments = std::to_array<std::string_view>({
    "/fx/",        "_fx",        "fx_",         "particle",  "skybox", "/sky",   "environment",
    "template",    "_lod",       "placeholder", "delete",    "temp",   "/test",  "lightshaft",
    "light_shaft", "volumetric", "emitter",     "collision", "_col.",  "godray", "shadow",
    "ripple",      "splash",     "waterfall",   "_water",    "fog",    "cloud",  "smoke",
    "mist",        "weather",    "glow",        "aura",      "_vfx",   "vfx_",   "world/nodxt",
    "invisible",   "_beam",      "spell",       "debug",     "_ghost", "bubble",
});

// A keyword counts anywhere in the text, also inside a longer word, so a short one can catch more
// than it was added for.
struct KindRow {
    ObjectKind kind;
    std::initializer_list<std::string_view> keywords;
};

/// Tried in this order; the first row with a keyword in the name decides.
const std::array<KindRow, 9>& kind_rows() {
    // The order settles names that fit several rows: "stone_bridge.m2" has "stone" from Nature,
    // but Bridges comes first and wins. For the same reason "throne" gives Furniture, although
    // Building lists it too. Being static, the rows also keep the arrays behind their initializer
    // lists alive.
    static const std::array<KindRow, 9> rows{{
        {ObjectKind::Crates,
         {"crate", "barrel", "keg", "cask", "chest", "box", "sack", "trunk", "basket", "bucket", "urn", "jar", "coffer",
          "bin"}},
        {ObjectKind::Furniture,
         {"table",   "chair",    "bench",    "bed",   "stool",     "shelf",    "cabinet", "dresser",
          "desk",    "throne",   "wardrobe", "rug",   "carpet",    "counter",  "stall",   "cot",
          "hammock", "bookcase", "pew",      "anvil", "workbench", "furniture"}},
        {ObjectKind::Light,
         {"lamp", "lantern", "torch", "candle", "brazier", "chandelier", "sconce", "campfire", "firepit", "streetlight",
          "lamppost"}},
        {ObjectKind::Vehicles,
         {"cart", "wagon", "boat", "ship", "raft", "sled", "cannon", "catapult", "siege", "vehicle", "zeppelin",
          "airship", "canoe", "gyro", "tank", "ballista", "carriage"}},
        {ObjectKind::Bridges,
         {"bridge", "dock", "pier", "boardwalk", "walkway", "plank", "scaffold", "platform", "ramp", "stair", "step",
          "ladder", "deck"}},
        {ObjectKind::Fences, {"fence", "wall", "gate", "railing", "barricade", "palisade", "post", "barrier", "hedge"}},
        {ObjectKind::Nature, {"tree",   "bush",   "shrub", "plant",    "flower", "grass", "rock",  "boulder",  "stone",
                              "cliff",  "log",    "stump", "mushroom", "fern",   "vine",  "coral", "crystal",  "kelp",
                              "reed",   "cactus", "root",  "branch",   "leaf",   "herb",  "ore",   "seaweed",  "lily",
                              "bamboo", "palm",   "pine",  "oak",      "willow", "moss",  "shell", "skeleton", "bone"}},
        {ObjectKind::Building,
         {"pillar",   "column", "arch",     "roof",     "tower",  "door",       "window",  "house",
          "hut",      "tent",   "building", "ruin",     "statue", "monument",   "altar",   "obelisk",
          "pedestal", "well",   "fountain", "aqueduct", "beam",   "foundation", "chimney", "shrine",
          "tomb",     "grave",  "pyramid",  "portal",   "throne"}},
        {ObjectKind::Deco, {"banner", "flag",   "sign",  "skull", "weapon", "book", "bottle",   "food",   "bread",
                            "fish",   "pot",    "pan",   "plate", "cup",    "mug",  "tool",     "rope",   "chain",
                            "cage",   "trophy", "totem", "rack",  "pole",   "net",  "painting", "scroll", "map"}},
    }};
    return rows;
}

/// Place folders that name a people or a kind of file rather than a place.
constexpr auto no_place_folders = std::to_array<std::string_view>({
    "fx",
    "items",
    "human",
    "doodads",
    "generic",
    "buildings",
    "activedoodads",
    "passivedoodads",
    "passive doodads",
    "orc",
    "dwarf",
    "nightelf",
    "troll",
    "gnome",
    "goblin",
});

// Compared with the folder right after "world"; the folder below it is then taken as the place.
constexpr auto continent_folders =
    std::to_array<std::string_view>({"kalimdor", "azeroth", "outland", "lordaeron", "khazmodan"});

// A path without a slash is returned whole. The result points into the path and must not outlive
// it.
std::string_view file_name_of(std::string_view path) {
    if (const auto slash = path.rfind('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
    return path;
}

bool contains_any(std::string_view text, std::initializer_list<std::string_view> keywords) {
    return std::ranges::any_of(keywords, [&](std::string_view keyword) { return text.contains(keyword); });
}

// Empty when no row fits, so that the caller can try another text before it settles for Other.
std::optional<ObjectKind> kind_in(std::string_view text) {
    for (const KindRow& row : kind_rows()) {
        if (contains_any(text, row.keywords)) return row.kind;
    }
    return std::nullopt;
}

// Expects a lower-cased path. 0 stands for no expansion folder, for one without two digits after
// its name and for a number outside 1 to newest_era.
std::uint8_t era_of(std::string_view lower_path) {
    const auto rest = strip_prefix(lower_path, "world/expansion");
    if (!rest || rest->size() < 2 || !is_ascii_digit(static_cast<unsigned char>((*rest)[0])) ||
        !is_ascii_digit(static_cast<unsigned char>((*rest)[1])))
        return 0;
    // "world/expansion07/..." gives 0 * 10 + 7 = 7. Further digits are not looked at.
    const int number = ((*rest)[0] - '0') * 10 + ((*rest)[1] - '0');
    return number >= 1 && number <= newest_era ? static_cast<std::uint8_t>(number) : 0;
}

// "world/kalimdor/coast/rock.m2" gives "coast", and "world/expansion07/doodads/coast/rock.m2" does
// too, one folder deeper. Other layouts have no place.
std::optional<std::string> place_of(std::string_view lower_path) {
    const std::vector<std::string_view> parts = split(lower_path, '/');
    std::optional<std::string_view> candidate;
    if (parts.size() > 2 && std::ranges::find(continent_folders, parts[1]) != continent_folders.end())
        candidate = parts[2];
    else if (parts.size() > 3 && parts[1].starts_with("expansion"))
        candidate = parts[3];
    // In a short path the candidate can be the model file itself, as in "world/kalimdor/rock.m2",
    // and that is no place.
    if (!candidate || std::ranges::find(no_place_folders, *candidate) != no_place_folders.end() ||
        candidate->ends_with(".m2"))
        return std::nullopt;
    return std::string(*candidate);
}

// Moves past one whole character rather than one byte, so that a first letter of several bytes is
// not cut apart. The rest keeps its case.
std::string capitalised(std::string_view piece) {
    std::size_t after_first = 0;
    next_char(piece, after_first);
    return to_upper(piece.substr(0, after_first)).append(piece.substr(after_first));
}

// A name without " #" comes back whole, because substr takes the npos of a failed find as "to the
// end".
std::string_view before_number(std::string_view name) {
    return name.substr(0, name.find(" #"));
}

// Numbers the names that occur more than once in one language and leaves the others as they are.
// It sorts pointers, so the catalog keeps its order, but it must not grow or shrink meanwhile.
void number_names_in(Catalog& catalog, std::size_t language) {
    std::vector<LibraryObject*> sorted;
    for (LibraryObject& object : catalog)
        sorted.push_back(&object);
    // Brings equal names next to each other, which the loop relies on, and gives the lowest fdid
    // the number 1.
    std::ranges::stable_sort(sorted, [&](const LibraryObject* a, const LibraryObject* b) {
        return std::tie(a->names[language], a->fdid) < std::tie(b->names[language], b->fdid);
    });
    std::size_t counter = 0;
    for (std::size_t at = 0; at < sorted.size(); ++at) {
        std::string& name = sorted[at]->names[language];
        // The entry before may already carry its number, so that is cut off before comparing. For
        // Crate, Crate, Lamp the counter goes 1, 2, 1, and the names become "Crate #1", "Crate #2"
        // and "Lamp".
        counter = at > 0 && name == before_number(sorted[at - 1]->names[language]) ? counter + 1 : 1;
        // The entry after is not numbered yet and can be compared directly. Without this look
        // ahead the first of several equal names would stay without a number.
        const bool next_same = at + 1 < sorted.size() && sorted[at + 1]->names[language] == name;
        if (counter > 1 || next_same) {
            name = fmt::format("{} #{}", name, counter);
            // The search text was made before the numbers, so the numbered name is added for a
            // search to find.
            sorted[at]->search.append(" ").append(to_lower(name));
        }
    }
}

} // namespace

// The fragments are looked for in the whole path, so a folder name can rule out a model as well as
// its file name can.
bool passes_path_test(std::string_view path) {
    const std::string lower = to_lower(path);
    return lower.size() >= 6 && lower.starts_with("world/") && lower.ends_with(".m2") &&
           std::ranges::none_of(excluded_fragments,
                                [&](std::string_view fragment) { return lower.contains(fragment); });
}

// Makes a readable name from the file name alone: "8or_crate-small_a02.m2" gives "Crate Small".
// The result is empty when nothing usable is left, as for "01.m2", and the caller must have a
// substitute.
std::string fallback_piece_name(std::string_view path) {
    std::string_view stem = file_name_of(path);
    if (const auto bare = strip_suffix(stem, ".m2")) stem = *bare;
    if (const auto bare = strip_suffix(stem, ".M2")) stem = *bare;
    std::vector<std::string_view> pieces;
    for (const std::string_view by_underscore : split(stem, '_'))
        for (const std::string_view by_space : split(by_underscore, ' '))
            for (const std::string_view piece : split(by_space, '-'))
                pieces.push_back(piece);
    // A first piece that starts with a digit, like "8or", is dropped as a whole. The check for an
    // empty piece comes first, since a name such as "_crate" begins with one.
    if (!pieces.empty() && !pieces.front().empty() && is_ascii_digit(static_cast<unsigned char>(pieces.front()[0])))
        pieces.erase(pieces.begin());
    std::vector<std::string> kept;
    for (const std::string_view piece : pieces) {
        // Numbers at the ends go, and what is then shorter than two characters is left out:
        // "small01" becomes "small", while "a02" and "02" vanish.
        const std::string_view trimmed = trim(piece, "0123456789");
        if (char_count(trimmed) >= 2) kept.push_back(capitalised(trimmed));
    }
    return join(kept, " ");
}

// Names are made from the path as it was written, while place, kind, era and search text use the
// lower-cased one, because the tables they are compared with are in lower case.
LibraryObject classify(std::uint32_t fdid, std::string_view path) {
    const std::string lower = to_lower(path);
    std::pair<std::string, std::string> fallbacks;
    if (std::string joined = fallback_piece_name(path); !joined.empty()) {
        fallbacks = {joined, joined};
    } else {
        fallbacks = {translate_in(Language::German, "lib-object").value_or("Objekt"),
                     translate_in(Language::English, "lib-object").value_or("Objekt")};
    }
    auto [german, english] = piece_names({Language::German, Language::English}, model_words(path), fallbacks);
    // The file name decides the kind before the folders do, so "lamp01.m2" in a folder of crates
    // is Light. The whole path is tried only when the file name has no keyword.
    LibraryObject object{
        .names = {std::move(german), std::move(english)},
        .place = place_of(lower),
        .fdid = fdid,
        .kind = kind_in(file_name_of(lower)).or_else([&] { return kind_in(lower); }).value_or(ObjectKind::Other),
        .era = era_of(lower)};
    // Reads the names from the object, because german and english have been moved into it. Both
    // languages go in, so a search finds a model by either name whatever language is shown.
    object.search = fmt::format("{} {} {}", lower, to_lower(object.names[0]), to_lower(object.names[1]));
    return object;
}

// Reads one "fdid;path" pair per line. A line without a semicolon or with an unreadable number is
// skipped, and so is the empty piece after the last line break.
std::vector<CatalogLine> parse_catalog_file(std::string_view text) {
    std::vector<CatalogLine> lines;
    for (std::string_view line : split(text, '\n')) {
        if (const auto bare = strip_suffix(line, "\r")) line = *bare;
        const auto parts = split_once(line, ';');
        if (!parts) continue;
        if (const auto id = parse_number<std::uint32_t>(parts->first))
            lines.push_back({*id, std::string(parts->second)});
    }
    return lines;
}

// Writes the format that parse_catalog_file reads; the two must change together.
std::string catalog_file_text(const std::vector<CatalogLine>& lines) {
    std::string text;
    for (const CatalogLine& line : lines)
        text.append(fmt::format("{};{}\n", line.fdid, line.path));
    return text;
}

// Lists the models worth offering from the storage, or nothing when it has no listfile.
std::vector<CatalogLine> catalog_lines(const casc::CascStorage& storage) {
    std::vector<CatalogLine> lines;
    const casc::Listfile* listfile = storage.listfile();
    if (!listfile) return lines;
    for (const auto [fdid, path] : listfile->entries()) {
        // A listfile name alone is not enough: the storage's root must also have an entry for the
        // id in the current locale. The path test comes first and spares that lookup for paths
        // that are dropped anyway.
        if (passes_path_test(path) && !storage.root().entries_for(fdid, storage.locale_flags()).empty())
            lines.push_back({fdid, std::string(path)});
    }
    return lines;
}

// Each language is numbered by itself, since two models can share a German name and differ in
// English.
void number_equal_names(Catalog& catalog) {
    number_names_in(catalog, 1);
    number_names_in(catalog, 0);
}

// Works from the cache alone when that has lines, even without a storage. With neither, the
// catalog is empty.
Catalog build_catalog(const std::optional<Path>& cache, const std::shared_ptr<const casc::CascStorage>& storage) {
    const auto started = std::chrono::steady_clock::now();
    std::vector<CatalogLine> lines;
    if (cache) {
        if (auto text = read_text_file(*cache / catalog_file_name)) lines = parse_catalog_file(*text);
    }
    // A missing, unreadable or unusable cache file all end here. One with at least one good line
    // is taken as it is and its paths are not tested again, so a change to the excluded fragments
    // shows only once the file is made anew.
    if (lines.empty()) {
        if (!storage || !storage->listfile()) return {};
        lines = catalog_lines(*storage);
        // A cache that cannot be written only costs the next start this walk again.
        if (cache) (void)replace_file(*cache / catalog_file_name, catalog_file_text(lines));
    }
    Catalog catalog;
    catalog.reserve(lines.size());
    for (const CatalogLine& line : lines)
        catalog.push_back(classify(line.fdid, line.path));
    // Needs the complete catalog, because a name can only be compared with those already in it.
    number_equal_names(catalog);
    // The lookup by fdid in the library list is a binary search and needs this order.
    std::ranges::stable_sort(catalog, {}, &LibraryObject::fdid);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    logger.info("editor library: {} models in {:.1f} s", catalog.size(), took.count());
    return catalog;
}

// Returns the translated label, not the key itself. The keys are indexed by the value of the kind,
// so they must stand in the order of the enum, which is not that of kind_rows.
std::string object_kind_key(ObjectKind kind) {
    static constexpr auto keys = std::to_array<std::string_view>(
        {"lib-kind-crates", "lib-kind-furniture", "lib-kind-nature", "lib-kind-building", "lib-kind-bridges",
         "lib-kind-fences", "lib-kind-light", "lib-kind-vehicles", "lib-kind-deco", "lib-kind-other"});
    const auto index = static_cast<std::size_t>(kind);
    // A value past the end of the table gets the label of the last key, "lib-kind-other".
    return translate(index < keys.size() ? keys[index] : keys.back());
}

} // namespace halvoria::editor
