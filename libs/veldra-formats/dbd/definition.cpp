/*
 * Parses a definition text into column types and record layouts. The text opens with the COLUMNS
 * section, which `DbdDefinition::parse` reads up to the first empty line; the remaining lines go
 * to `parse_blocks`, which makes one layout of each block. The order matters, because a field line
 * carries no type and `parse_field` takes it from the columns read before. The first bad line ends
 * the parse with an error that quotes the offending text.
 */
#include "veldra-formats/dbd/definition.hpp"

#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"
#include "veldra-base/try.hpp"
#include "veldra-base/value_text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <span>
#include <utility>

namespace veldra::formats {
namespace {

using Columns = decltype(DbdDefinition::columns);

// The result converts to a `Parsed` of any value type, so each parser here can return it directly.
template <typename... Args>
std::unexpected<FormatError> failure(fmt::format_string<Args...> format, Args&&... args) {
    return std::unexpected(FormatError::other("dbd", fmt::format(format, std::forward<Args>(args)...)));
}

// Without the mark, `find` gives `npos` and the whole text comes back, so callers need not test
// for it.
std::string_view before(std::string_view text, std::string_view mark) {
    return text.substr(0, text.find(mark));
}

/// A trailing question mark only says that nobody has verified the name.
std::string_view column_name(std::string_view text) {
    return trim_end(text, "?");
}

// Names must match exactly. An unknown type fails the whole definition, not just its column.
Parsed<ColumnType> parse_type(std::string_view name) {
    if (name == "int") return ColumnType::Int;
    if (name == "float") return ColumnType::Float;
    if (name == "string") return ColumnType::String;
    if (name == "locstring") return ColumnType::LocString;
    return failure("unknown column type '{}'", name);
}

/// `int<Map::ID> ContinentID?`
Parsed<void> add_column(Columns& columns, std::string_view line) {
    // In the example above, the type part is `int<Map::ID>`, of which only `int` is kept; the
    // reference to the other table is dropped. If a column is listed twice, the later type
    // replaces the earlier.
    const auto parts = split_once(line, ' ');
    if (!parts) return failure("bad column line '{}'", line);
    VELDRA_TRY(const ColumnType type, parse_type(before(parts->first, "<")));
    columns.insert_or_assign(std::string(column_name(trim(parts->second))), type);
    return {};
}

/// `$noninline,id$Name<u16>[2]`
Parsed<DbdField> parse_field(std::string_view line, const Columns& columns) {
    // The example above is taken apart from the outside in: the annotations set `noninline` and
    // `id`, `[2]` sets the array length, `<u16>` gives an unsigned size of 16, and `Name` is left
    // to look up.
    DbdField field;
    std::string_view name = line;
    if (const auto annotated = strip_prefix(line, "$")) {
        const auto parts = split_once(*annotated, '$');
        if (!parts) return failure("unterminated annotation in '{}'", line);
        for (const std::string_view annotation : split(parts->first, ',')) {
            // The flags add up over the list, and an annotation not named here is ignored.
            field.id |= annotation == "id";
            field.relation |= annotation == "relation";
            field.noninline |= annotation == "noninline";
        }
        name = parts->second;
    }
    // The array suffix stands last, so it must come off before the size is split from the name.
    if (const auto array = split_once(name, '[')) {
        if (!array->second.contains(']')) return failure("unterminated array in '{}'", line);
        const auto length = parse_number<std::uint64_t>(before(array->second, "]"));
        if (!length) return failure("bad array length in '{}'", line);
        field.array_length = *length;
        name = array->first;
    }

    const auto sized = split_once(name, '<');
    field.name = column_name(sized ? sized->first : name);
    // Both sides have passed through `column_name`, so a question mark on only one of them does
    // not prevent the match.
    const auto column = columns.find(field.name);
    if (column == columns.end()) return failure("field '{}' missing from COLUMNS", field.name);
    field.type = column->second;

    if (sized) {
        const std::string_view size = trim_end(sized->second, ">");
        // `<u16>` is unsigned and `<32>` signed. With no size at all the field stays signed, and
        // `bits()` falls back to 32.
        field.is_signed = !size.starts_with('u');
        field.size = parse_number<std::uint8_t>(field.is_signed ? size : size.substr(1));
        if (!field.size) return failure("bad size '<{}>' in '{}'", size, line);
    }
    return field;
}

// Hashes and builds are appended, so a block may spread them over several lines. What is neither
// of these nor a comment must be a field.
Parsed<void> add_block_line(DbdLayout& layout, std::string_view line, const Columns& columns) {
    if (const auto hashes = strip_prefix(line, "LAYOUT ")) {
        for (const std::string_view part : split(*hashes, ',')) {
            // Hashes are written in hexadecimal.
            const auto hash = parse_number<std::uint32_t>(trim(part), 16);
            if (!hash) return failure("bad layout hash '{}'", trim(part));
            layout.hashes.push_back(*hash);
        }
    } else if (const auto builds = strip_prefix(line, "BUILD ")) {
        for (const std::string_view build : split(*builds, ','))
            layout.builds.emplace_back(trim(build));
    } else if (!line.starts_with("COMMENT")) {
        VELDRA_TRY(DbdField field, parse_field(line, columns));
        layout.fields.push_back(std::move(field));
    }
    return {};
}

Parsed<std::vector<DbdLayout>> parse_blocks(std::span<const std::string_view> lines, const Columns& columns) {
    std::vector<DbdLayout> layouts;
    DbdLayout block;
    // A block without fields is dropped along with its hashes, which also makes repeated empty
    // lines harmless. The reset gives the next block a fresh start after the move.
    const auto close_block = [&] {
        if (!block.fields.empty()) layouts.push_back(std::move(block));
        block = {};
    };
    for (const std::string_view commented : lines) {
        // The comment is cut first, so a line that holds nothing else counts as empty and closes
        // the block.
        if (const std::string_view line = trim(before(commented, "//")); line.empty()) {
            close_block();
        } else {
            VELDRA_CHECK(add_block_line(block, line, columns));
        }
    }
    // The last block may end with the text, with no empty line behind it.
    close_block();
    return layouts;
}

} // namespace

Parsed<DbdDefinition> DbdDefinition::parse(std::string_view text) {
    const std::vector<std::string_view> lines = split_lines(text);
    // An empty text leaves `heading` without a value, which differs from "COLUMNS" and so fails
    // below, before `lines.begin() + 1` is reached.
    const auto heading = lines.empty() ? std::nullopt : std::optional(trim(lines.front()));
    if (heading != "COLUMNS") return failure("expected COLUMNS, found {}", debug_text(heading));

    DbdDefinition definition;
    auto line = lines.begin() + 1;
    for (; line != lines.end() && !trim(*line).empty(); ++line)
        VELDRA_CHECK(add_column(definition.columns, before(*line, "//")));
    VELDRA_TRY(definition.layouts, parse_blocks({line, lines.end()}, definition.columns));
    return definition;
}

// The pointer leads into `layouts`, so it is valid only while the definition lives and that vector
// is unchanged.
const DbdLayout* DbdDefinition::layout_for(std::uint32_t layout_hash) const {
    const auto found = std::ranges::find_if(
        layouts, [&](const DbdLayout& layout) { return std::ranges::count(layout.hashes, layout_hash) > 0; });
    return found == layouts.end() ? nullptr : &*found;
}

} // namespace veldra::formats
