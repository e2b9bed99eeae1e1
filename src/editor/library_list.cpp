/*
 * Narrows the object catalog down to the models that fit a view, an era and some search words, and
 * puts them in order. library_models builds a key from the choice and returns the cached list
 * while that key stays equal; otherwise filtered gathers the source objects, tests each one and
 * sorts what is left. Lists are shared, so a caller that still holds an old one keeps it after the
 * cache is replaced. Single objects are found by binary search, so the catalog must be sorted by
 * fdid.
 */
#include "editor/library_list.hpp"

#include "base/i18n.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>
#include <array>
#include <tuple>

namespace halvoria::editor {
namespace {

/// A German word a player may search for, and the English words that model paths use for it.
struct SearchWord {
    // In lower case, because it is compared with words of the lower-cased search.
    std::string_view german;
    /// Unused places are empty.
    std::array<std::string_view, 4> english;
};

// clang-format off
const std::array<SearchWord, 74> search_words{{
    {"kiste", {"crate", "box"}},
    {"truhe", {"chest", "trunk"}},
    {"fass", {"barrel", "keg", "cask"}},
    {"sack", {"sack", "bag"}},
    {"korb", {"basket"}},
    {"tisch", {"table"}},
    {"stuhl", {"chair"}},
    {"bank", {"bench"}},
    {"bett", {"bed"}},
    {"regal", {"shelf", "bookcase"}},
    {"thron", {"throne"}},
    {"baum", {"tree"}},
    {"busch", {"bush", "shrub"}},
    {"pflanze", {"plant"}},
    {"blume", {"flower"}},
    {"pilz", {"mushroom"}},
    {"stein", {"rock", "stone", "boulder"}},
    {"fels", {"rock", "boulder", "cliff"}},
    {"kristall", {"crystal"}},
    {"stamm", {"log", "trunk"}},
    {"brücke", {"bridge"}},
    {"bruecke", {"bridge"}},
    {"steg", {"dock", "pier", "boardwalk", "walkway"}},
    {"treppe", {"stair", "step"}},
    {"leiter", {"ladder"}},
    {"plattform", {"platform"}},
    {"gerüst", {"scaffold"}},
    {"zaun", {"fence"}},
    {"mauer", {"wall"}},
    {"tor", {"gate"}},
    {"tür", {"door"}},
    {"laterne", {"lantern", "lamp"}},
    {"lampe", {"lamp", "lantern"}},
    {"fackel", {"torch"}},
    {"kerze", {"candle"}},
    {"feuer", {"fire", "campfire", "brazier"}},
    {"säule", {"pillar", "column"}},
    {"saeule", {"pillar", "column"}},
    {"statue", {"statue"}},
    {"bogen", {"arch"}},
    {"turm", {"tower"}},
    {"dach", {"roof"}},
    {"haus", {"house", "building"}},
    {"hütte", {"hut"}},
    {"zelt", {"tent"}},
    {"boot", {"boat", "canoe"}},
    {"schiff", {"ship"}},
    {"floß", {"raft"}},
    {"wagen", {"cart", "wagon", "carriage"}},
    {"karren", {"cart"}},
    {"kanone", {"cannon"}},
    {"banner", {"banner", "flag"}},
    {"fahne", {"flag", "banner"}},
    {"schild", {"sign", "shield"}},
    {"schädel", {"skull"}},
    {"knochen", {"bone", "skeleton"}},
    {"käfig", {"cage"}},
    {"buch", {"book"}},
    {"flasche", {"bottle"}},
    {"amboss", {"anvil"}},
    {"altar", {"altar"}},
    {"brunnen", {"well", "fountain"}},
    {"grab", {"tomb", "grave"}},
    {"sarg", {"coffin"}},
    {"eis", {"ice"}},
    {"schnee", {"snow"}},
    {"teufel", {"fel"}},
    {"titan", {"titan"}},
    {"zwerg", {"dwarf"}},
    {"ork", {"orc"}},
    {"elfe", {"elf"}},
    {"gnom", {"gnome"}},
    {"pandaren", {"pandaren"}},
    {"untote", {"undead", "scourge"}},
}};
// clang-format on

bool matches_all(const LibraryObject& object, std::span<const std::string_view> words) {
    // An empty search has no words, so every object passes.
    return std::ranges::all_of(words, [&](std::string_view word) { return search_word_matches(object, word); });
}

/// German names at 0 and English ones at 1.
std::size_t name_index() {
    return current_language() == Language::English ? 1 : 0;
}

// Null when the catalog has no such model: lower_bound gives the first entry not below fdid, which
// may be another object or the end.
const LibraryObject* object_of(const Catalog& catalog, std::uint32_t fdid) {
    const auto found = std::ranges::lower_bound(catalog, fdid, {}, &LibraryObject::fdid);
    return found != catalog.end() && found->fdid == fdid ? &*found : nullptr;
}

// Only views 1 and 2 have a list of their own. An empty one still counts, so without favourites
// view 1 shows nothing rather than the whole catalog.
std::optional<std::span<const std::uint32_t>> own_list(const LibraryChoice& choice) {
    if (choice.view == 1) return choice.favourites;
    if (choice.view == 2) return choice.recent;
    return std::nullopt;
}

std::vector<std::uint32_t> filtered(const Catalog& catalog, const LibraryChoice& choice, std::string_view search) {
    const auto own = own_list(choice);
    std::vector<const LibraryObject*> from;
    if (own) {
        for (const std::uint32_t fdid : *own) {
            // A favourite or recent model that the catalog does not hold is left out of the list.
            if (const LibraryObject* object = object_of(catalog, fdid)) from.push_back(object);
        }
    } else {
        for (const LibraryObject& object : catalog)
            from.push_back(&object);
    }

    const std::vector<std::string_view> words = split_white_space(search);
    // View 3 stands for the kind with value 0, view 5 for the one with value 2. Views 0 to 2 and
    // those past the last kind do not filter by kind.
    const bool by_kind = choice.view >= 3 && choice.view < 3 + object_kind_count;
    std::vector<const LibraryObject*> kept;
    for (const LibraryObject* object : from) {
        if (by_kind && static_cast<std::size_t>(object->kind) != choice.view - 3u) continue;
        // 255 lets every era through.
        if (choice.era != 255 && object->era != choice.era) continue;
        if (matches_all(*object, words)) kept.push_back(object);
    }
    // A player's own list keeps the order the player made.
    if (!own) {
        const std::size_t language = name_index();
        std::ranges::sort(kept, [language](const LibraryObject* a, const LibraryObject* b) {
            // The fdid settles equal names, so the order does not depend on how the sort treats
            // ties.
            return std::tie(a->names[language], a->fdid) < std::tie(b->names[language], b->fdid);
        });
    }
    std::vector<std::uint32_t> models;
    models.reserve(kept.size());
    for (const LibraryObject* object : kept)
        models.push_back(object->fdid);
    return models;
}

} // namespace

// The multiplication makes the order count: {5, 7} goes 2, 59, 1826, while {7, 5} goes 2, 57,
// 1762. Overflow wraps around, as unsigned arithmetic does.
std::uint64_t models_hash(std::span<const std::uint32_t> models) {
    std::uint64_t hash = models.size();
    for (const std::uint32_t fdid : models)
        hash = (hash * 31) ^ fdid;
    return hash;
}

bool search_word_matches(const LibraryObject& object, std::string_view word) {
    if (object.search.contains(word)) return true;
    return std::ranges::any_of(search_words, [&](const SearchWord& row) {
        // Either word may be the beginning of the other: "kis" finds crates while the player is
        // still typing, and the plural "kisten" finds them through "kiste".
        if (!row.german.starts_with(word) && !word.starts_with(row.german)) return false;
        // Every text contains the empty string, so without the check for unused places a matching
        // row would find every object.
        return std::ranges::any_of(
            row.english, [&](std::string_view english) { return !english.empty() && object.search.contains(english); });
    });
}

std::shared_ptr<const std::vector<std::uint32_t>> library_models(const Catalog& catalog, const LibraryChoice& choice,
                                                                 std::optional<LibraryList>& cached) {
    const auto own = own_list(choice);
    // The catalog enters the key by its size, so a list made while it was empty is replaced once
    // it is filled. The language belongs here because the names of the current language decide the
    // order.
    LibraryFilter filter{.view = choice.view,
                         .era = choice.era,
                         .search = to_lower(choice.search),
                         .catalog_size = catalog.size(),
                         .list_hash = own ? std::optional(models_hash(*own)) : std::nullopt,
                         .language = language_changes()};
    if (cached && cached->filter == filter) return cached->models;
    // Reads the search from the filter, so this must come before the filter is moved into the
    // cache.
    auto models = std::make_shared<const std::vector<std::uint32_t>>(filtered(catalog, choice, filter.search));
    cached = LibraryList{.filter = std::move(filter), .models = models};
    return models;
}

} // namespace halvoria::editor
