/*
 * Writes tables full of made-up numbers, opens them through `GameData` and checks that what went
 * in comes out. `WrittenTables` does the round trip: it fills a `TableSet`, turns it into files
 * and definitions, and opens both from memory and a temporary folder. The tests compare the raw
 * rows with the set that was written, and the answers under the content's own definitions with
 * those under a folder of real ones. The last two tests use a `TableSet` alone, for its defaults,
 * ids and refusals.
 */
#include "standin/content/content.hpp"
#include "standin/content/tables.hpp"
#include "standin/content/tables_schema.hpp"
#include "standin/writers/memory_storage.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-data/game_data.hpp"
#include "veldra-formats/db2/table.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <set>

namespace standin {
namespace {

using namespace veldra;
using namespace veldra::data;

// More than the largest number `fill` writes, which is 6, so a column that holds a row id finds
// its row among ids 1 to 12.
constexpr std::uint32_t row_count = 12;

/// Fills every column of every table. The numbers are small, so that most references lead to a row.
void fill(TableSet& tables) {
    // Starts from 1 on each call, so two sets filled in one run hold the same numbers. The
    // comparison of own and real definitions rests on that.
    std::uint32_t state = 1;
    // A linear congruential generator that wraps at 32 bits; the shift drops the low bits, which
    // repeat soonest. The first step gives 1015568748, shifted 15496, whose remainder by 6 is 4,
    // so the first number is 5.
    const auto next = [&] { return ((state = state * 1664525 + 1013904223) >> 16) % 6 + 1; };
    for (const TableSchema& schema : table_schemas()) {
        for (std::uint32_t row = 0; row < row_count; ++row) {
            std::vector<TableCell> cells;
            for (const formats::DbdField& field : schema.layout.fields) {
                std::vector<double> numbers(field.array_length);
                // Columns without a size get quarters, from 0.25 to 1.5. Binary floating point
                // holds these exactly, so `expect_row` can compare without a tolerance.
                std::ranges::generate(numbers, [&] { return field.size ? next() : next() / 4.0; });
                if (field.is_text()) cells.push_back({field.name, fmt::format("text {}", next())});
                // The id column is left out, since `add` hands out the id itself and refuses one
                // given as a cell.
                if (!field.is_text() && !field.id) cells.push_back({field.name, numbers});
            }
            tables.add(schema.name, cells);
        }
    }
}

/// The filled tables as the game sees them.
struct WrittenTables {
    explicit WrittenTables(std::optional<Path> real_definitions = std::nullopt) : content(std::move(real_definitions)) {
        // The same set stays in `content`, where `expect_every_value` later finds the rows to
        // compare with. It has to be full before `add_tables` makes files of it.
        fill(content.shared<TableSet>());
        add_tables(content);
        std::vector<MemoryFile> files;
        for (const auto& [id, file] : content.files())
            files.push_back({id, file.path, file.make()});
        for (const auto& [table, text] : content.definitions())
            definitions.write(table + ".dbd", text);
        // Opened last, once the definitions are on disk. `data` is also the last member, so it is
        // destroyed before the folder it was opened with.
        data = GameData::from_storage(open_memory_storage(files), definitions.path());
    }

    Content content;
    TempFolder definitions;
    std::optional<GameData> data;
};

void expect_row(formats::Db2Row row, const TableSchema& schema, const TableSet::Row& written) {
    for (const auto& [column, value] : written) {
        SCOPED_TRACE(fmt::format("{}.{} of row {}", schema.name, column, row.id()));
        // For a column of numbers this only asks that no text was written to it.
        EXPECT_EQ(value.is_text ? row.string(column) : "", value.text);
        const bool is_float = schema.field(column).type == formats::ColumnType::Float;
        // The fallback of -1 can't pass for a written value, since `fill` writes nothing below
        // 0.25. A column that the reader doesn't find therefore fails here.
        for (std::size_t i = 0; i < value.numbers.size(); ++i)
            EXPECT_EQ(is_float ? row.real_or(column, -1, i) : row.i32_or(column, -1, i), value.numbers[i]);
    }
}

void expect_every_value(WrittenTables& written) {
    for (const TableSchema& schema : table_schemas()) {
        const auto table = written.data->table(schema.name);
        ASSERT_TRUE(table) << table.error().text();
        ASSERT_EQ((*table)->row_count(), row_count) << schema.name;
        // Looks rows up by the id they were added under, so ids must survive the writing as well
        // as values.
        for (const auto& [id, row] : written.content.shared<TableSet>().rows(schema.name))
            expect_row((*table)->find(id).value(), schema, row);
    }
}

/// Asks both for every id, and wants at least one answer that is no error.
template <typename Getter>
void expect_same(std::string_view name, const GameData& own, const GameData& real, Getter get) {
    // Without this count, a getter that fails for every id on both sides would pass as equal.
    int answers = 0;
    for (std::uint32_t id = 1; id <= row_count; ++id) {
        // `invoke` takes a member function of `GameData` as well as a lambda over the data and an
        // id, so `expect_same_answers` can pass either.
        const auto expected = std::invoke(get, own, id);
        const auto found = std::invoke(get, real, id);
        // Both must succeed or both fail; the errors themselves are not compared.
        ASSERT_EQ(found.has_value(), expected.has_value()) << name << ' ' << id;
        if (!expected) continue;
        EXPECT_TRUE(*found == *expected) << name << ' ' << id;
        ++answers;
    }
    EXPECT_GT(answers, 0) << name;
}

void expect_same_answers(const GameData& own, const GameData& real) {
    const auto same = [&](std::string_view name, auto get) { expect_same(name, own, real, get); };
    same("creature_display", &GameData::creature_display);
    same("skinned_model", &GameData::skinned_model);
    same("item_appearance", &GameData::item_appearance);
    same("item_model_files", &GameData::item_model_files);
    same("item_visual_effects", &GameData::item_visual_effects);
    same("spell_info", &GameData::spell_info);
    same("spell_visual_for_spell", &GameData::spell_visual_for_spell);
    same("spell_visual", &GameData::spell_visual);
    same("spell_visual_kit", &GameData::spell_visual_kit);
    same("positioner", &GameData::positioner);
    same("curve", &GameData::curve);
    same("zone_lights", &GameData::zone_lights);
    same("sound_kit", &GameData::sound_kit);
    same("zone_sounds", &GameData::zone_sounds);
    same("liquid_type", &GameData::liquid_type);
    same("liquid_object_type", &GameData::liquid_object_type);
    same("animation_fallbacks", [](const GameData& data, std::uint32_t) { return data.animation_fallbacks(); });
    // `fill` wrote these names as "text 3" and the like, so an answer to "TEXT 3" also shows that
    // the lookup ignores case. Ids above 6 match no text.
    same("map_id", [](const GameData& data, std::uint32_t id) { return data.map_id(fmt::format("TEXT {}", id)); });
    // Spreads one id over two arguments: 1 asks for (0, 2), 2 for (1, 1), 3 for (1, 2), and 12 for
    // (6, 1).
    same("chr_model", [](const GameData& data, std::uint32_t id) { return data.chr_model(id / 2, id % 2 + 1); });
    same("customization_parts", [](const GameData& data, std::uint32_t id) {
        return data.customization_parts(std::vector<OptionChoice>{{1, id}, {2, 1}, {3, 2}, {4, 3}});
    });
    for (const EquipSlot slot : {EquipSlot::Head, EquipSlot::Chest, EquipSlot::Back})
        same("item_display", [=](const GameData& data, std::uint32_t id) { return data.item_display(slot, id, 2, 1); });
}

TEST(ClientTables, EveryValueReachesTheGameThroughEveryStorageKind) {
    WrittenTables written;
    expect_every_value(written);

    // Gathers the storage kinds that the files really use, so the comparison above is known to
    // have gone through six of them.
    std::set<formats::StorageKind> kinds;
    for (const auto& [id, file] : written.content.files()) {
        const auto parsed = formats::Db2File::parse(file.make()).value();
        for (const formats::FieldStorage& field : parsed.fields)
            kinds.insert(field.kind);
    }
    EXPECT_EQ(kinds.size(), 6U);
    // Changes with each table that the content gains or loses.
    EXPECT_EQ(written.content.files().size(), 57U);
}

TEST(ClientTables, TheNewestRealLayoutsGiveTheSameAnswers) {
    const auto folder = env_text("HALVORIA_TEST_DEFINITIONS");
    if (!folder) GTEST_SKIP() << "HALVORIA_TEST_DEFINITIONS names no folder of WoWDBDefs definitions";
    WrittenTables real(path_from_text(*folder));
    expect_every_value(real);
    // The unnamed tables live until the end of this statement, so the reference into them holds
    // for the whole call.
    expect_same_answers(*WrittenTables().data, *real.data);
}

TEST(ClientTables, RowsTakeDefaultsAndTheNextId) {
    TableSet tables;
    tables.add("Light", 7, {{"GameCoords", glm::vec3(1, 2, 3)}, {"LightParamsID", {12, row_count}}});
    // No id is given, so the row gets the one after 7.
    EXPECT_EQ(tables.add("Light", {{"ContinentID", 0}}), 8U);
    tables.add("SoundKitEntry", {{"SoundKitID", 5}});
    // The first row of a table without a given id has id 1, and the volume that was not set reads
    // 1.
    EXPECT_EQ(tables.rows("SoundKitEntry").at(1).at("Volume").numbers, std::vector{1.0});
}

TEST(ClientTables, MistakesInContentThrow) {
    TableSet tables;
    tables.add("Map", 1, {{"Directory", "Lowland"}});
    // In order: an unknown table, an id already taken above, a misspelt column, text for a number,
    // a number too large, a fraction for a whole number, two values for one, an id given as a
    // cell, and a negative number that the column refuses.
    const std::pair<std::string_view, TableCell> cases[] = {
        {"Maps", {"Directory", "x"}},        {"Map", {"Directory", "twice"}},
        {"Item", {"InventoryTyp", 1}},       {"Item", {"InventoryType", "x"}},
        {"Item", {"InventoryType", 128}},    {"Item", {"InventoryType", 1.5}},
        {"Item", {"InventoryType", {1, 2}}}, {"Item", {"ID", 1}},
        {"AnimationData", {"Fallback", -1}},
    };
    for (const auto& [table, cell] : cases)
        EXPECT_THROW(tables.add(table, 1, {cell}), std::invalid_argument) << table << '.' << cell.column;
}

} // namespace
} // namespace standin
