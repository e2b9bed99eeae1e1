/*
 * Walks the chunks once and fills a `Wdt` from two of them; a file that lacks either still parses,
 * with zero flags or no tiles.
 */
#include "veldra-formats/adt/wdt.hpp"

#include "veldra-base/try.hpp"
#include "veldra-formats/chunks.hpp"
#include "veldra-formats/record.hpp"

namespace veldra::formats {
namespace {

constexpr std::size_t tile_size = 32;

// The word at offset 8 is skipped, and so is everything from offset 16 on.
WdtTile decode_tile(Record record) {
    return {.root_id = record.u32(0), .obj0_id = record.u32(4), .tex0_id = record.u32(12)};
}

} // namespace

Parsed<Wdt> Wdt::parse(ByteView bytes) {
    VELDRA_CHECK(expect_version_chunk(bytes, "WDT"));
    Wdt map;
    for (const Chunk& chunk : Chunks(bytes)) {
        if (chunk.id == reversed_cc("MPHD")) map.flags = Record(chunk.data).u32(0);
        if (chunk.id == reversed_cc("MAID")) map.tiles = read_records(chunk.data, tile_size, decode_tile);
    }
    return map;
}

} // namespace veldra::formats
