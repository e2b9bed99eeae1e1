#include "standin/content/tables.hpp"

#include "standin/content/content.hpp"
#include "standin/content/tables_schema.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/hash_map.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace standin {
namespace {

using namespace veldra;
using namespace veldra::formats;

/// A 32-bit signed column also takes the upper half of the unsigned numbers, as colours and masks are written.
bool fits(const DbdField& field, double number) {
    if (field.type == ColumnType::Float) return true;
    // Eight bits give 256, so a signed column takes -128 to 127 and an unsigned one 0 to 255. A
    // signed column of 32 bits takes -2147483648 to 4294967295. The comparison with `floor` below
    // refuses fractions and NaN.
    const double range = std::ldexp(1.0, static_cast<int>(field.bits()));
    const double lowest = field.is_signed ? -range / 2 : 0.0;
    const double limit = field.is_signed && field.bits() < 32 ? range / 2 : range;
    return number == std::floor(number) && number >= lowest && number < limit;
}

void check_value(std::string_view table, const DbdField& field, const TableValue& value) {
    const auto refuse = [&](std::string_view reason) {
        throw std::invalid_argument(fmt::format("{}.{} {}", table, field.name, reason));
    };
    if (field.id) refuse("is the record id, which is given apart from the columns");
    if (value.is_text != field.is_text()) refuse(field.is_text() ? "takes a text" : "takes numbers");
    // Too many elements are refused, too few are allowed.
    if (value.numbers.size() > field.array_length) refuse(fmt::format("has {} element(s)", field.array_length));
    for (const double number : value.numbers) {
        if (!fits(field, number)) refuse(fmt::format("cannot hold {}", number));
    }
}

/// The highest version that a layout names, alone or as the end of a range.
std::vector<std::uint32_t> newest_build(const DbdLayout& layout) {
    // Versions are compared as lists of numbers, because text would put 1.9 above 1.10. The range
    // "1.2.0-1.10.0" yields {1, 10, 0}. A part that is no number counts as 0, and a layout without
    // builds yields an empty list, which sorts lowest.
    std::vector<std::uint32_t> newest;
    for (const std::string& build : layout.builds) {
        std::vector<std::uint32_t> version;
        for (const std::string_view part : split(split(build, '-').back(), '.'))
            version.push_back(parse_number<std::uint32_t>(part).value_or(0));
        newest = std::max(newest, version);
    }
    return newest;
}

/// `schema` with the definition in `folder`, and its newest layout, in place of the stand-in's own.
TableSchema with_real_layout(TableSchema schema, const Path& folder) {
    const Path path = folder / (schema.name + ".dbd");
    // Always throws, so the code after each call may rely on the value that was just tested.
    const auto refuse = [&](std::string_view reason) {
        throw std::runtime_error(fmt::format("{}: {}", path_text(path), reason));
    };
    const auto text = read_text_file(path);
    if (!text) refuse(text.error().message());
    auto definition = DbdDefinition::parse(*text);
    if (!definition) refuse(definition.error().text());
    // Layouts without a hash are dropped before the newest is chosen, and the check for an empty
    // list must stay ahead of `max_element`, whose result is dereferenced.
    std::erase_if(definition->layouts, [](const DbdLayout& layout) { return layout.hashes.empty(); });
    if (definition->layouts.empty()) refuse("no layout has a hash");
    schema.definition = *text;
    schema.layout = *std::ranges::max_element(definition->layouts, {}, newest_build);
    return schema;
}

/// The rows in the order of the layout's fields. Throws rather than lose a value that the layout cannot hold.
std::vector<Db2Record> records_of(const TableSchema& schema, const TableSet::Rows& rows) {
    std::vector<Db2Record> records;
    for (const auto& [id, row] : rows) {
        // One value for each field of the layout, so columns that the row does not name stay
        // empty.
        Db2Record& record = records.emplace_back(Db2Record{id, std::vector<Db2Value>(schema.layout.fields.size())});
        for (const auto& [column, value] : row) {
            const DbdField& field = schema.field(column);
            // Needed again although `add` has checked: a real layout may be narrower, and defaults
            // are first checked here.
            check_value(schema.name, field, value);
            // `field` refers into this schema's own vector, so the distance from its start is the
            // field's index.
            record.values[&field - schema.layout.fields.data()] = {value.numbers, value.text};
        }
    }
    return records;
}

} // namespace

TableValue::TableValue(std::initializer_list<Element> elements) {
    for (const Element element : elements)
        numbers.push_back(element.value);
}

void TableSet::add(std::string_view table, std::uint32_t id, std::vector<TableCell> cells) {
    const TableSchema& schema = table_schema(table);
    Row row;
    for (auto& [column, value] : cells) {
        // All cells are checked before the row is stored, so a refused row leaves the table's rows
        // as they were.
        check_value(table, schema.field(column), value);
        if (!row.emplace(column, std::move(value)).second)
            throw std::invalid_argument(fmt::format("{}.{} is given twice", table, column));
    }
    // `try_emplace` keeps a value that was given: a `Scale` of 0.4 stays, and only a missing one
    // becomes 1.
    for (const auto& [column, value] : schema.defaults)
        row.try_emplace(column, value);
    if (!tables_[schema.name].emplace(id, std::move(row)).second)
        throw std::invalid_argument(fmt::format("{} already has a row {}", table, id));
}

std::uint32_t TableSet::add(std::string_view table, std::vector<TableCell> cells) {
    const Rows& existing = rows(table);
    // Counts on from the highest id and does not fill gaps: after rows 5 and 1234 comes 1235.
    const std::uint32_t id = existing.empty() ? 1 : existing.rbegin()->first + 1;
    add(table, id, std::move(cells));
    return id;
}

bool TableSet::contains(std::string_view table, std::uint32_t id) const {
    return rows(table).contains(id);
}

const TableSet::Rows& TableSet::rows(std::string_view table) const {
    static const Rows none;
    // Looking up the schema first makes a misspelt table throw instead of seeming empty. The
    // shared empty result never gains rows, so fetch it anew after adding.
    const Rows* found = find_value(tables_, table_schema(table).name);
    return found ? *found : none;
}

void add_tables(Content& content) {
    const TableSet& tables = content.shared<TableSet>();
    for (const TableSchema& own : table_schemas()) {
        const auto& folder = content.definitions_folder();
        const TableSchema schema = folder ? with_real_layout(own, *folder) : own;
        content.add_definition(schema.name, schema.definition);
        // The lambda owns its layout and records, since `schema` ends with this pass of the loop.
        // The records are built right here, so bad content throws now and not during writing.
        content.add(IdRange::Tables, fmt::format("dbfilesclient/{}.db2", ascii_lower(schema.name)),
                    [layout = schema.layout, records = records_of(schema, tables.rows(schema.name)),
                     style = schema.style] { return write_db2(layout, records, style); });
    }
}

} // namespace standin
