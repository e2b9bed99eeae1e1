/*
 * Checks how library_models turns a catalog and a LibraryChoice into a list of model ids, and how
 * models_hash tells such lists apart. The catalog is constant and shared, while the cache belongs
 * to the caller and carries the last list from call to call. Order depends on the current
 * language, so tests that rely on it set the language first, and the fixture puts German back.
 */
#include "editor/library_list.hpp"

#include "base/i18n.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace halvoria::editor {
namespace {

using ::testing::ElementsAre;

// The search text is taken as given, not built from the names, so each entry must bring its path
// and both names in lower case.
LibraryObject object(std::uint32_t fdid, std::string german, std::string english, std::string search, ObjectKind kind,
                     std::uint8_t era) {
    return {.names = {std::move(german), std::move(english)},
            .search = std::move(search),
            .fdid = fdid,
            .kind = kind,
            .era = era};
}

/// Sorted by FileDataID, as the library keeps it.
const Catalog catalog{
    object(10, "Fass", "Barrel", "world/doodads/barrel01.m2 fass barrel", ObjectKind::Crates, 1),
    object(20, "Brücke", "Bridge", "world/expansion07/bridge02.m2 brücke bridge", ObjectKind::Bridges, 7),
    object(30, "Kiste", "Crate", "world/doodads/crate01.m2 kiste crate", ObjectKind::Crates, 1),
    object(40, "Alte Kiste", "Old crate", "world/doodads/oldcrate.m2 alte kiste old crate", ObjectKind::Crates, 7),
    object(50, "Fässchen", "Keg", "world/doodads/keg.m2 fässchen keg", ObjectKind::Crates, 2),
};

// A new cache for each call keeps one case from answering the next. The ids are returned as a
// copy, since the cache ends with the call.
std::vector<std::uint32_t> listed(const LibraryChoice& choice) {
    std::optional<LibraryList> cache;
    return *library_models(catalog, choice, cache);
}

class LibraryListing : public ::testing::Test {
protected:
    void TearDown() override { set_language(Language::German); }
};

TEST_F(LibraryListing, FiltersByKindEraAndEverySearchWord) {
    set_language(Language::German);
    struct Case {
        LibraryChoice choice;
        std::vector<std::uint32_t> models;
    };
    // Views 1 and 2 are the favourites and the recent models, so the kinds count from 3.
    const std::vector<Case> cases{
        // Sorted by the German name, "Alte Kiste" first.
        {{}, {40, 20, 10, 50, 30}},
        {{.view = 3 + static_cast<std::uint8_t>(ObjectKind::Bridges)}, {20}},
        {{.era = 7}, {40, 20}},
        {{.search = "KISTE"}, {40, 30}},
        // Two words must both match.
        {{.search = "kiste alte"}, {40}},
        // "fass" also finds "keg" through the search words; "brückenbau" begins with the word "brücke".
        {{.search = "fass"}, {10, 50}},
        {{.search = "brückenbau"}, {20}},
        // "fa" stands for every German word that begins with it.
        {{.search = "fa"}, {10, 50}},
        {{.search = "zelt"}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listed(c.choice), c.models) << c.choice.search << " view " << int(c.choice.view);
}

TEST_F(LibraryListing, OwnListsKeepTheirOrderAndSkipUnknownModels) {
    // Sorted by name or by id, 10 would come before 50; 999 is not in the catalog.
    const std::vector<std::uint32_t> favourites{50, 999, 10};
    const std::vector<std::uint32_t> recent{30, 40};
    EXPECT_THAT(listed({.view = 1, .favourites = favourites}), ElementsAre(50, 10));
    // The era filter holds for own lists too: 30 is from era 1 and goes.
    EXPECT_THAT(listed({.view = 2, .era = 7, .recent = recent}), ElementsAre(40));
}

TEST_F(LibraryListing, TheListIsKeptUntilItsFilterOrTheLanguageChanges) {
    set_language(Language::German);
    std::optional<LibraryList> cache;
    std::vector<std::uint32_t> favourites{10, 30};
    const auto first = library_models(catalog, {}, cache);
    // Compares the returned handles, not the ids behind them: an unchanged choice must give the
    // very same list.
    EXPECT_EQ(library_models(catalog, {}, cache), first);

    set_language(Language::English);
    const auto english = library_models(catalog, {}, cache);
    EXPECT_NE(english, first);
    EXPECT_THAT(*english, ElementsAre(10, 20, 30, 50, 40));

    const auto own = library_models(catalog, {.view = 1, .favourites = favourites}, cache);
    EXPECT_THAT(*own, ElementsAre(10, 30));
    // Same ids and same length, only the order differs, and the cached list must still not be
    // reused.
    std::ranges::reverse(favourites);
    EXPECT_THAT(*library_models(catalog, {.view = 1, .favourites = favourites}, cache), ElementsAre(30, 10));
}

TEST(LibraryHash, OrderAndLengthTellListsApart) {
    const std::vector<std::uint32_t> a{1, 2};
    const std::vector<std::uint32_t> b{2, 1};
    const std::vector<std::uint32_t> c{1, 2, 0};
    // The length is the start value, and * binds tighter than ^: 2 x 31 = 62, 62 ^ 1 = 63, 63 x 31
    // = 1953, 1953 ^ 2 = 1955. The reversed list gives 1861.
    EXPECT_EQ(models_hash(a), (2u * 31 ^ 1) * 31 ^ 2);
    EXPECT_NE(models_hash(a), models_hash(b));
    EXPECT_NE(models_hash(a), models_hash(c));
}

} // namespace
} // namespace halvoria::editor
