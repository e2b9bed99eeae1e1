/*
 * Turns the short table texts of the tests into real definition files and DB2 bytes, so that
 * GameData runs its normal parsing on them. table() derives a definition from the column names and
 * the first row, then encodes the rows with that same definition. open() hands the stored files
 * and the definitions folder to a new GameData.
 */
#include "veldra-data/tests/table_fixture.hpp"

#include "standin/writers/db2.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"

#include <fmt/format.h>

namespace veldra::data {
namespace {

standin::Db2Value parse_value(std::string_view text) {
    standin::Db2Value value;
    for (const std::string_view element : split(text, ',')) {
        const auto number = parse_number<double>(element);
        // One element that is not a number makes the whole value a text, commas included. Quotes
        // are trimmed, so '' spells an empty text.
        if (!number) return {.text = std::string(trim(text, "'"))};
        value.numbers.push_back(*number);
    }
    return value;
}

std::string definition_for(std::string_view columns, std::string_view first_row) {
    const auto samples = split_white_space(first_row);
    std::string types;
    std::string fields;
    // Sample 0 is the record id, so the columns start at 1. A first row with too few values throws
    // in at(); with no rows, each column becomes an integer.
    for (std::size_t i = 1; const std::string_view column : split_white_space(columns)) {
        const std::string_view sample = samples.empty() ? "0" : samples.at(i++);
        const std::size_t numbers = parse_value(sample).numbers.size();
        types += fmt::format("{} {}\n", numbers == 0 ? "string" : sample.contains('.') ? "float" : "int", column);
        fields += fmt::format("{}[{}]\n", column, std::max<std::size_t>(numbers, 1));
    }
    return fmt::format("COLUMNS\nint ID\n{}\nLAYOUT 1\n$noninline,id$ID<32>\n{}", types, fields);
}

} // namespace

void TableFixture::table(const std::string& name, std::string_view columns, std::string_view rows) {
    std::vector<standin::Db2Record> records;
    for (const std::string_view row : split(rows, ';')) {
        standin::Db2Record record;
        std::ranges::transform(split_white_space(row), std::back_inserter(record.values), parse_value);
        // A ";" at the end of the rows leaves an empty piece, which is no record.
        if (record.values.empty()) continue;
        record.id = static_cast<std::uint32_t>(record.values[0].numbers.at(0));
        records.push_back(record);
    }
    const std::string definition = definition_for(columns, split(rows, ';').front());
    definitions.write(name + ".dbd", definition);
    standin::MemoryFile& file = files[name];
    // The entry already counts in size(), so ids start at 1. A table written again keeps its id.
    if (file.file_id == 0) file.file_id = static_cast<std::uint32_t>(files.size());
    file.path = fmt::format("dbfilesclient/{}.db2", ascii_lower(name));
    file.bytes = standin::write_db2(formats::DbdDefinition::parse(definition).value().layouts[0], records);
}

GameData TableFixture::open() const {
    const auto all = std::views::values(files);
    // The range builds a new list from the map's values, so later changes to files do not reach
    // this handle.
    return GameData::from_storage(standin::open_memory_storage({all.begin(), all.end()}), definitions.path());
}

} // namespace veldra::data
