/*
 * Registers the readers of JSON, TOML, images and raw deflate as fuzz targets. The results are
 * thrown away, because a run looks for crashes and not for wrong answers. Each target brings small
 * valid seeds, from which the fuzzer can mutate its way into the deeper branches.
 */
#include "target.hpp"
#include "veldra-base/compression.hpp"
#include "veldra-base/image_codec.hpp"
#include "veldra-base/records/json.hpp"
#include "veldra-base/records/toml.hpp"

namespace {

using namespace veldra;

// Deflate can grow its input about a thousandfold, so unpacking gets a bound of 1 MiB.
constexpr std::size_t inflate_limit = 1 << 20;

fuzz::Seeds json_seeds() {
    return {to_bytes(R"({"t":"Hello","n":[1,-2,3.5e2,null,true],"s":"\u00e4\n"})")};
}

fuzz::Seeds toml_seeds() {
    return {to_bytes(
        "name = 'a'\nat = [1.0, -2, 0x1f]\n[[pieces]]\nb.c = { d = \"\"\"e\"\"\", f = 2020-01-02T03:04:05Z }\n")};
}

fuzz::Seeds image_seeds() {
    // 4 by 4 pixels of four channels make the 64 bytes; other sides need another count.
    const RgbaImage image{4, 4, Bytes(64, 90)};
    return {*encode_png(image), *encode_jpeg(image, 80)};
}

fuzz::Seeds deflate_seeds() {
    return {compress(DeflateFormat::Raw, toml_seeds().front())};
}

const fuzz::Target json{"json", [](fuzz::Input bytes) { (void)parse_json(text_of(bytes)); }, json_seeds};
const fuzz::Target toml{"toml", [](fuzz::Input bytes) { (void)parse_toml(text_of(bytes)); }, toml_seeds};
const fuzz::Target image{"image", [](fuzz::Input bytes) { (void)decode_image(bytes); }, image_seeds};
const fuzz::Target deflate{
    "deflate", [](fuzz::Input bytes) { (void)decompress(DeflateFormat::Raw, bytes, inflate_limit); }, deflate_seeds};

} // namespace
