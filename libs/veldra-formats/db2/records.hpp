#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The fixed records of a WDC5 file, as they are stored.
namespace veldra::formats::wdc5 {

inline constexpr std::string_view magic = "WDC5";

/// Records vary in length and are found through an offset map.
inline constexpr std::uint16_t sparse_flag = 0x01;
/// The relationship map names records by ID, and not by their index in the section.
inline constexpr std::uint16_t relations_by_id_flag = 0x02;

struct Header {
    std::uint32_t magic;
    std::uint32_t version;
    std::array<char, 128> schema;
    std::uint32_t record_count;
    std::uint32_t field_count;
    std::uint32_t record_size;
    std::uint32_t string_table_size;
    std::uint32_t table_hash;
    std::uint32_t layout_hash;
    std::uint32_t min_id;
    std::uint32_t max_id;
    std::uint32_t locale;
    std::uint16_t flags;
    std::uint16_t id_field;
    std::uint32_t total_field_count;
    std::uint32_t packed_data_offset;
    std::uint32_t lookup_column_count;
    std::uint32_t field_storage_size;
    std::uint32_t common_data_size;
    std::uint32_t pallet_data_size;
    std::uint32_t section_count;
};
static_assert(sizeof(Header) == 204);

struct SectionHeader {
    /// 0 when the section is not encrypted.
    std::uint64_t key_name;
    std::uint32_t file_offset;
    std::uint32_t record_count;
    std::uint32_t string_table_size;
    /// Sparse tables only.
    std::uint32_t records_end;
    std::uint32_t id_list_size;
    std::uint32_t relationship_size;
    std::uint32_t offset_map_count;
    std::uint32_t copy_count;
};
static_assert(sizeof(SectionHeader) == 40);

struct FieldStructure {
    /// 32 less the bits of one element.
    std::int16_t unused_bits;
    std::uint16_t byte_offset;
};

struct FieldStorageInfo {
    std::uint16_t bit_offset;
    std::uint16_t size_bits;
    /// Bytes that the field owns in the pallet or the common data.
    std::uint32_t additional_size;
    std::uint32_t storage_type;
    std::uint32_t common_default;
    std::uint32_t packed_width;
    std::uint32_t array_length;
};
static_assert(sizeof(FieldStorageInfo) == 24);

struct CommonEntry {
    std::uint32_t id;
    std::uint32_t value;
};

struct CopyEntry {
    std::uint32_t new_id;
    std::uint32_t source_id;
};

#pragma pack(push, 2)
struct OffsetMapEntry {
    std::uint32_t offset;
    std::uint16_t size;
};
#pragma pack(pop)
static_assert(sizeof(OffsetMapEntry) == 6);

struct RelationHeader {
    std::uint32_t count;
    std::uint32_t min_foreign_id;
    std::uint32_t max_foreign_id;
};

struct RelationEntry {
    std::uint32_t foreign_id;
    std::uint32_t record;
};

} // namespace veldra::formats::wdc5
