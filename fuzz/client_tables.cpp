#include "standin/content/tables_schema.hpp"
#include "standin/writers/db2.hpp"
#include "target.hpp"
#include "veldra-formats/db2/table.hpp"

#include <algorithm>

namespace {

using namespace veldra;
using namespace veldra::formats;

/// Enough rows to reach every section of a seed, and few enough to keep a run quick.
constexpr std::size_t rows_read = 16;

/// The input is a definition, a zero byte and a table, so that the two can disagree in every way.
void read_table(fuzz::Input input) {
    ByteReader reader(input);
    const auto definition = DbdDefinition::parse(reader.c_string());
    if (!definition) return;
    const auto table = Db2Table::open("Fuzzed", to_bytes(reader.rest()), *definition);
    if (!table) return;
    for (const Db2Row row : table->rows() | std::views::take(rows_read)) {
        // Each column is read as integers, as a number and as text, whatever its declared type, so
        // the accessors also meet columns of the wrong kind.
        for (const auto& [column, type] : definition->columns) {
            (void)row.int_array(column);
            (void)row.real(column, 1);
            (void)row.string(column);
        }
    }
}

// Halving the id gives the rows 1 to 6 the values 0, 1, 1, 2, 2 and 3, so a table holds repeated
// values as well as different ones. The same value fills every field, and it carries both numbers
// and a text.
Bytes sample_file(const standin::TableSchema& schema) {
    std::vector<standin::Db2Record> records;
    for (std::uint32_t id = 1; id <= 6; ++id) {
        const std::uint32_t pair = id / 2;
        const standin::Db2Value value{{static_cast<double>(pair), 3.0}, "text"};
        records.push_back({id, std::vector(schema.layout.fields.size(), value)});
    }
    return standin::write_db2(schema.layout, records, schema.style);
}

// `Make` is a template argument because a target takes a plain function pointer for its seeds,
// which has no room for a captured function.
template <Bytes (*Make)(const standin::TableSchema&)>
fuzz::Seeds seed_per_table() {
    fuzz::Seeds seeds;
    std::ranges::transform(standin::table_schemas(), std::back_inserter(seeds), Make);
    return seeds;
}

Bytes definition_file(const standin::TableSchema& schema) {
    return to_bytes(schema.definition);
}

// `c_string` ends the definition with the zero byte at which `read_table` splits its input.
Bytes definition_and_file(const standin::TableSchema& schema) {
    return ByteWriter().c_string(schema.definition).bytes(sample_file(schema)).take();
}

const fuzz::Target dbd{"dbd", [](fuzz::Input bytes) { (void)DbdDefinition::parse(text_of(bytes)); },
                       seed_per_table<definition_file>};
const fuzz::Target db2{"db2", read_table, seed_per_table<definition_and_file>};

} // namespace
