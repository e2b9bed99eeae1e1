#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace veldra::casc {

using Salsa20Key = std::array<std::uint8_t, 16>;
using Salsa20Nonce = std::array<std::uint8_t, 8>;

/// Combines `data` with the Salsa20/20 key stream, from block 0. Applying it twice restores the data.
void apply_salsa20(const Salsa20Key& key, const Salsa20Nonce& nonce, std::span<std::uint8_t> data);

} // namespace veldra::casc
