/*
 * Checks how GameData finds a table, reads it, reports a failure and shares the result between
 * callers. Most tests run on the fixture's memory storage; one writes a small installation to disk
 * and opens that. A fake clock drives the time for which a failure is remembered, and captured log
 * lines show how often a table was really read.
 */
#include "standin/writers/casc_build.hpp"
#include "standin/writers/db2.hpp"
#include "veldra-base/testing/fake_clock.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-data/tests/table_fixture.hpp"
#include "veldra-formats/db2/table.hpp"

#include <fmt/format.h>

#include <future>
#include <latch>

namespace veldra::data {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::StartsWith;
using Tables = TableFixture;

TEST_F(Tables, EachWayToFailNamesItsFile) {
    table("Unlisted");
    // The bytes and the definition stay in place; just the name is gone, so the listfile step is
    // the one that fails.
    files["Unlisted"].path.clear();
    table("Damaged");
    files["Damaged"].bytes.resize(10);
    // Neither Malformed nor Map has a stored file, yet both errors below speak of the definition.
    // A bad definition is therefore reported ahead of a missing table.
    const Path malformed = definitions.write("Malformed.dbd", "ROWS");
    const GameData data = open();

    EXPECT_THAT(error_of(data.table("Map")),
                StartsWith("no WoWDBDefs definition " + path_text(definitions / "Map.dbd")));
    EXPECT_THAT(error_of(data.table("Malformed")), StartsWith(path_text(malformed) + ": dbd: expected COLUMNS"));
    EXPECT_THAT(error_of(data.table("Unlisted")), StartsWith("dbfilesclient/unlisted.db2 not in the listfile"));
    EXPECT_EQ(error_of(data.table("Damaged")), "dbfilesclient/damaged.db2: DB2: truncated while reading header");
}

TEST_F(Tables, AnInstallationOpensWithoutAListfileButNotWithAnUnreadableOne) {
    const TempFolder home;
    const casc::StorageSettings settings{.wow_dir = home / "wow",
                                         .listfile = home / "list.csv",
                                         .dbd_dir = definitions.path(),
                                         .cache_dir = home / "cache"};
    // At this point the folder in wow_dir does not exist.
    EXPECT_THAT(error_of(GameData::open(settings)), StartsWith("opening the install: "));

    table("Map", "Directory", "571 FarNorth");
    const standin::StoredFile stored[] = {standin::StoredFile::encode(77, files["Map"].bytes)};
    ASSERT_TRUE(standin::save_tree(write_casc_build(stored).installation, settings.wow_dir));
    const LogCapture log;
    // Opening succeeds without a listfile, but no table name can then be turned into a file id, so
    // the failure moves to the first lookup.
    EXPECT_THAT(error_of(GameData::open(settings).value().table("Map")), HasSubstr("not in the listfile"));
    EXPECT_TRUE(log.contains("no listfile at " + path_text(settings.listfile)));

    // The byte FF cannot occur in UTF-8. A listfile that is present but unreadable stops the
    // opening itself, unlike an absent one.
    home.write("list.csv", "77;\xFF");
    EXPECT_THAT(error_of(GameData::open(settings)), StartsWith(path_text(settings.listfile) + ": "));

    // The path is in mixed case while tables are looked up in lower case, so this also needs the
    // listfile to ignore case. Id 77 must match the stored file above.
    home.write("list.csv", "77;DBFilesClient/Map.db2");
    EXPECT_EQ(GameData::open(settings).value().map_id("FarNorth").value(), 571U);
}

TEST_F(Tables, OnlyStorageFailuresAreRememberedAndOnlyForAWhile) {
    FakeClock clock;
    table("Map");
    files["Map"].unreadable = true;
    table("Light", "ContinentID", "1 0");
    // Moving the definition away makes Light fail for a reason that has nothing to do with
    // storage.
    const Path late = definitions / "Light.dbd";
    ASSERT_TRUE(rename_path(late, definitions / "aside"));
    const GameData data = open();

    const DataError first = data.table("Map").error();
    EXPECT_TRUE(std::holds_alternative<DataError::Storage>(first.kind));
    clock.advance(29s);
    const DataError remembered = data.table("Map").error();
    // The kind tells a repeated failure from a new one: Storage comes from a real read, Other from
    // memory with the same text. After 29 seconds the old answer still stands; at 30 the storage
    // is asked again.
    EXPECT_TRUE(std::holds_alternative<DataError::Other>(remembered.kind));
    EXPECT_EQ(remembered.text(), first.text());
    clock.advance(1s);
    EXPECT_TRUE(std::holds_alternative<DataError::Storage>(data.table("Map").error().kind));

    EXPECT_FALSE(data.table("Light"));
    // The clock does not move between these two lookups. The second one succeeds on the same
    // handle, so the first failure was not kept.
    ASSERT_TRUE(rename_path(definitions / "aside", late));
    EXPECT_TRUE(data.table("Light"));
}

TEST_F(Tables, AnEncryptedTableOpensEmptyWithOneWarning) {
    table("Map");
    // The definition that the fixture wrote is parsed again so that the replaced bytes have the
    // very layout GameData will expect.
    const auto definition = formats::DbdDefinition::parse(read_text_file(definitions / "Map.dbd").value());
    // The sole record lies in the locked section, which leaves no rows to read.
    files["Map"].bytes = write_db2(definition->layouts[0], std::vector<standin::Db2Record>{{1}}, {.locked_section = 0});
    const GameData data = open();
    const LogCapture log;
    EXPECT_EQ(data.table("Map").value()->row_count(), 0U);
    // Asking again must not repeat the warning counted below.
    EXPECT_TRUE(data.table("Map"));
    EXPECT_EQ(log.count("Map: 1 encrypted section(s) skipped (0 BLTE blocks without key)"), 1);
    // The layout number is the fixture's LAYOUT 1, printed with eight digits.
    EXPECT_THAT(log.messages().back(), HasSubstr("Map: 0 rows, layout 00000001 ("));
}

TEST_F(Tables, ThreadsThatAskAtOnceReadEachTableOnceAndShareIt) {
    // Long enough to read that the askers meet while it is under way.
    constexpr int kit_count = 20'000;
    std::string kits;
    for (int id = 1; id <= kit_count; ++id)
        kits += fmt::format("{} 0;", id);
    table("SoundKit", "Flags", kits);
    table("SoundKitEntry", "SoundKitID FileDataID", "1 1 50; 2 1 51");
    const GameData data = open();
    const LogCapture log;
    constexpr int asker_count = 8;
    // Holds every asker back until all eight have arrived, so that their first lookups overlap.
    std::latch all_there(asker_count);
    // Declared after data and the latch, which the tasks use by reference. A future from
    // std::async waits for its task when destroyed, so the tasks end before either of those goes
    // away, even if the test leaves early.
    std::vector<std::future<const formats::Db2Table*>> askers;
    askers.reserve(asker_count);
    for (int i = 0; i < asker_count; ++i) {
        askers.push_back(std::async(std::launch::async, [&] {
            all_there.arrive_and_wait();
            const auto kits = data.table("SoundKit").value();
            // Reads SoundKitEntry through another method, so two tables are contended for at once.
            EXPECT_EQ(data.sound_kit(1).value().files.size(), 2U);
            return kits.get();
        }));
    }
    for (auto& asker : askers) {
        const formats::Db2Table* seen = asker.get();
        // Equal addresses prove that the threads share one table; equal contents would not.
        EXPECT_EQ(seen, data.table("SoundKit")->get());
    }
    // The line with the row count is logged once per read, so a count of 1 rules out a second read
    // whose result was thrown away.
    EXPECT_EQ(log.count(fmt::format("SoundKit: {} rows", kit_count)), 1);
    EXPECT_EQ(log.count("SoundKitEntry: 2 rows"), 1);
}

} // namespace
} // namespace veldra::data
