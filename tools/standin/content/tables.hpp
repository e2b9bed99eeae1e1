#pragma once

#include <glm/vec3.hpp>

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace standin {

class Content;

template <typename T>
concept TableNumber = std::is_arithmetic_v<T> || std::is_enum_v<T>;

/// What one column of a row holds: a number, a list of numbers for an array column, or a text.
struct TableValue {
    /// Lets a braced list mix integers and floats without narrowing errors.
    struct Element {
        template <TableNumber T>
        Element(T number) : value(static_cast<double>(number)) {}
        double value;
    };

    TableValue() = default;
    template <TableNumber T>
    TableValue(T number) : numbers{static_cast<double>(number)} {}
    TableValue(std::initializer_list<Element> elements);
    TableValue(glm::vec3 vector) : numbers{vector.x, vector.y, vector.z} {}
    template <std::ranges::range Range>
        requires TableNumber<std::ranges::range_value_t<Range>> && (!std::convertible_to<Range, std::string_view>)
    TableValue(const Range& range) : numbers(std::ranges::begin(range), std::ranges::end(range)) {}
    template <std::convertible_to<std::string_view> Text>
    TableValue(const Text& value) : text(std::string_view(value)), is_text(true) {}

    /// A double holds every 32-bit integer and every float exactly.
    std::vector<double> numbers;
    std::string text;
    bool is_text = false;
};

/// A column's name with its value.
struct TableCell {
    std::string column;
    TableValue value;
};

/// The rows of the stand-in's client tables, which modules reach as `content.shared<TableSet>()`:
///
///     tables.add("SoundKit", 1234, {{"VolumeFloat", 0.8f}, {"Flags", 0x200}});
///     tables.add("SoundKitEntry", {{"SoundKitID", 1234}, {"FileDataID", file}});
///     tables.add("Light", 1, {{"ContinentID", 0}, {"LightParamsID", {12, 13}}});
///
/// tables_schema.cpp lists the tables and their columns. A column that is left out takes the default given there, else
/// 0 or the empty text; so do the missing elements of an array. Rows are written in the order of their ids.
///
/// A mistake in content is a bug and throws `std::invalid_argument`: an unknown table or column, an id given twice, a
/// value of the wrong kind or one that its column is too narrow for. Not safe to fill from several threads.
class TableSet {
public:
    /// A row's values by column name.
    using Row = std::map<std::string, TableValue, std::less<>>;
    /// A table's rows by record id.
    using Rows = std::map<std::uint32_t, Row>;

    /// Adds the row with this record id. In `ModelFileData`, `TextureFileData` and the two `Component...FileData`
    /// tables the id is the file's FileDataID.
    void add(std::string_view table, std::uint32_t id, std::vector<TableCell> cells);

    /// Adds a row whose id is one above the table's highest, and returns that id.
    std::uint32_t add(std::string_view table, std::vector<TableCell> cells);

    [[nodiscard]] bool contains(std::string_view table, std::uint32_t id) const;

    /// The rows added so far, with the defaults filled in.
    [[nodiscard]] const Rows& rows(std::string_view table) const;

private:
    std::map<std::string, Rows, std::less<>> tables_;
};

/// The content module that turns the shared table set into every table's file and definition. It runs last.
/// With a definitions folder, each table takes the newest layout found there; one that cannot be used throws.
void add_tables(Content& content);

} // namespace standin
