#pragma once

#include "veldra-base/image_codec.hpp"
#include "veldra-formats/blp/block_compression.hpp"

namespace standin {

/// Compresses a picture of any size to BC1, BC2 or BC3 blocks.
veldra::Bytes encode_blocks(const veldra::RgbaImage& image, veldra::formats::BlpGpuFormat format);

} // namespace standin
