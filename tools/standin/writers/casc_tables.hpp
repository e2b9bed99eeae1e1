#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-casc/key.hpp"
#include "veldra-casc/root/parser.hpp"

#include <cstdint>
#include <span>
#include <vector>

// The table files of a CASC build, each written from plain rows in any order.
namespace standin {

struct RootRow {
    std::uint32_t file_id;
    veldra::casc::Key content_key;
    std::uint32_t content_flags = 0;
    std::uint32_t locale_flags = veldra::casc::all_locales;
};

struct EncodingRow {
    veldra::casc::Key content_key;
    veldra::casc::Key encoded_key;
    std::uint64_t size;
};

/// A place in a numbered archive, of the installation or of the CDN.
struct ArchiveRow {
    veldra::casc::Key encoded_key;
    std::uint32_t archive;
    std::uint32_t offset;
    std::uint32_t size;
};

/// Rows with the same flags share a block.
veldra::Bytes write_root(std::vector<RootRow> rows, veldra::casc::RootFormat format);

/// Of rows with the same content key the first is written.
veldra::Bytes write_encoding(std::vector<EncodingRow> rows);

constexpr std::uint8_t index_bucket_count = 16;
std::uint8_t index_bucket_of(const veldra::casc::Key& encoded_key);

/// One `.idx` file.
veldra::Bytes write_local_index(std::uint8_t bucket, std::vector<ArchiveRow> rows);

/// The 30 bytes before a container of `encoded_size` bytes in a local archive.
veldra::Bytes write_data_header(const veldra::casc::Key& encoded_key, std::size_t encoded_size);

/// The combined index of the CDN's archives.
veldra::Bytes write_archive_group(std::vector<ArchiveRow> rows);

} // namespace standin
