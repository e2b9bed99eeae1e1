/*
 * Packs files held in memory into one gzip-compressed tar: each file becomes a 512-byte header and
 * its content, both filled up to whole blocks, in the sorted order of the map's paths.
 */
#include "standin/writers/tarball.hpp"

#include "veldra-base/compression.hpp"
#include "veldra-base/fatal.hpp"

#include <fmt/format.h>

#include <numeric>

namespace standin {

using namespace veldra;

namespace {

constexpr std::size_t block_size = 512;
constexpr std::size_t name_width = 100;
constexpr std::size_t checksum_offset = 148;

Bytes file_header(std::string_view path, std::size_t size) {
    ensure(!path.empty() && path.size() <= name_width, "a tar header holds a path of at most 100 bytes");
    ByteWriter header;
    header.text(path).align(name_width).c_string("0000644").c_string("0000000").c_string("0000000");
    header.c_string(fmt::format("{:011o}", size)).c_string("00000000000").fill(8, ' ').text("0");
    header.zeros(name_width).c_string("ustar").text("00").align(block_size);
    // The sum is taken while the checksum field still holds eight spaces, as tar demands. Its
    // seven octal digits then replace all but the last of them.
    const unsigned checksum = std::accumulate(header.view().begin(), header.view().end(), 0u);
    return header.patch_bytes(checksum_offset, bytes_of(fmt::format("{:07o}", checksum))).take();
}

} // namespace

Bytes write_tarball(const std::map<std::string, Bytes>& files) {
    ByteWriter tar;
    for (const auto& [path, content] : files)
        tar.bytes(file_header(path, content.size())).bytes(content).align(block_size);
    return compress(DeflateFormat::Gzip, tar.zeros(2 * block_size).view());
}

} // namespace standin
