#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-formats/format_error.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace veldra::formats {

/// How a field's values are stored. The numbers are the file's codes.
enum class StorageKind : std::uint8_t {
    None = 0, ///< Plain bytes in the record.
    BitPacked = 1,
    CommonData = 2, ///< A default, and the exceptions listed by record ID.
    Pallet = 3,     ///< The record holds an index into a list of the distinct values.
    PalletArray = 4,
    SignedBitPacked = 5,
};

/// Where the values of one field are found.
struct FieldStorage {
    /// By record ID.
    std::unordered_map<std::uint32_t, std::uint32_t> common;
    /// Index of the field's first value in the pallet.
    std::uint64_t pallet_base = 0;
    /// From the start of the record.
    std::uint32_t bit_offset = 0;
    StorageKind kind = StorageKind::None;
    /// The bit width of a packed value or pallet index; the default of common data.
    std::uint32_t width_or_default = 0;
    /// Values to one entry of a pallet array.
    std::uint32_t array_length = 1;
};

/// One readable record. A copied row differs from its source in the ID alone.
struct Db2RowEntry {
    std::optional<std::uint32_t> relation;
    /// Byte offset in the file.
    std::uint64_t position = 0;
    /// The record's number over all sections, skipped ones included. String offsets count from it.
    std::uint64_t row_index = 0;
    std::uint32_t id = 0;
};

/// A client table in the WDC5 layout, without column names or types. Values are decoded only when asked for.
/// Sections that are encrypted and were read as zeros are left out and counted.
struct Db2File {
    Bytes bytes;
    std::vector<FieldStorage> fields;
    std::vector<std::uint32_t> pallet;
    /// In section order, each section's copies after its own records.
    std::vector<Db2RowEntry> rows;
    /// The string tables of all sections, joined.
    Bytes strings;
    std::uint64_t record_size = 0;
    std::uint64_t total_records_size = 0;
    std::uint64_t encrypted_sections_skipped = 0;
    std::uint32_t table_hash = 0;
    std::uint32_t layout_hash = 0;
    /// Records vary in length and hold their texts themselves.
    bool sparse = false;

    static Parsed<Db2File> parse(Bytes bytes);

    /// The raw value of a field in the record at `position`; 0 when it cannot be read. `size_bits` matters only to
    /// plain fields, and `id` only to common data.
    [[nodiscard]] std::uint64_t read_field(std::uint64_t position, std::size_t field, std::uint64_t element,
                                           std::uint32_t size_bits, std::uint32_t id) const;

    /// Element `element` of the little-endian numbers of `size_bits` that start at `position`; 0 past the file's end.
    [[nodiscard]] std::uint64_t read_plain(std::uint64_t position, std::uint64_t element,
                                           std::uint32_t size_bits) const;
};

/// Takes the low `bits` bits of `value`, 1 to 64 of them, as a two's complement number.
constexpr std::int64_t sign_extend(std::uint64_t value, std::uint32_t bits) {
    return static_cast<std::int64_t>(value << (64 - bits)) >> (64 - bits);
}

/// The low `bits` bits of `value`.
constexpr std::uint64_t low_bits(std::uint64_t value, std::uint32_t bits) {
    return bits >= 64 ? value : value & ((std::uint64_t{1} << bits) - 1);
}

} // namespace veldra::formats
