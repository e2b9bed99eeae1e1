#pragma once

#include "veldra-base/bytes.hpp"

#include <cstdint>

namespace veldra {

/// SipHash-1-3 under the key of all zeros: a well-mixed name for some bytes, and no secret.
std::uint64_t siphash13(ByteView bytes);

} // namespace veldra
