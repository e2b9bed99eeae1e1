#pragma once

#include "veldra-base/bytes.hpp"

#include <cstdint>

namespace veldra::casc {

/// What to do with a chunk that is encrypted with an unknown key.
enum class Decoding : std::uint8_t {
    Strict,  ///< Fail with `EncryptionKeyMissing`.
    Lenient, ///< Put zeros in its place.
};

struct Decoded {
    Bytes bytes;
    std::uint32_t skipped = 0; ///< Chunks that lenient decoding replaced by zeros.
};

} // namespace veldra::casc
