/*
 * Turns a 16-byte key, an 8-byte nonce and a block counter into 64-byte blocks of key stream, and
 * XORs them over the caller's bytes in place. Encrypting and decrypting are therefore the same
 * call, and no state outlives it.
 */
#include "veldra-casc/blte/salsa20.hpp"

#include <algorithm>
#include <bit>
#include <functional>

namespace veldra::casc {
namespace {

using Block = std::array<std::uint32_t, 16>;

constexpr std::size_t block_bytes = 64;
constexpr int double_rounds = 10;

/// "expand 16-byte k"
constexpr std::array<std::uint32_t, 4> tau = {0x61707865, 0x3120646e, 0x79622d36, 0x6b206574};

std::uint32_t word(std::span<const std::uint8_t> bytes, std::size_t index) {
    // The first byte is the lowest, whatever the machine's byte order: 01 02 03 04 gives
    // 0x04030201.
    const auto byte = [&](std::size_t i) { return std::uint32_t{bytes[4 * index + i]}; };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

void quarter_round(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c, std::uint32_t& d) {
    // The order matters, since each step uses the word that the step before it has just changed.
    b ^= std::rotl(a + d, 7);
    c ^= std::rotl(b + a, 9);
    d ^= std::rotl(c + b, 13);
    a ^= std::rotl(d + c, 18);
}

Block key_stream(const Block& input) {
    Block x = input;
    for (int round = 0; round < double_rounds; ++round) {
        // Four calls mix the columns of the 4 by 4 state, then four mix its rows.
        quarter_round(x[0], x[4], x[8], x[12]);
        quarter_round(x[5], x[9], x[13], x[1]);
        quarter_round(x[10], x[14], x[2], x[6]);
        quarter_round(x[15], x[3], x[7], x[11]);
        quarter_round(x[0], x[1], x[2], x[3]);
        quarter_round(x[5], x[6], x[7], x[4]);
        quarter_round(x[10], x[11], x[8], x[9]);
        quarter_round(x[15], x[12], x[13], x[14]);
    }
    // The rounds alone could be run backwards; adding the input prevents that.
    std::ranges::transform(x, input, x.begin(), std::plus{});
    return x;
}

} // namespace

void apply_salsa20(const Salsa20Key& key, const Salsa20Nonce& nonce, std::span<std::uint8_t> data) {
    // clang-format off
    Block state = {
        tau[0],       word(key, 0), word(key, 1),   word(key, 2),
        word(key, 3), tau[1],       word(nonce, 0), word(nonce, 1),
        0,            0,            tau[2],         word(key, 0),
        word(key, 1), word(key, 2), word(key, 3),   tau[3],
    };
    // clang-format on
    for (std::uint64_t counter = 0; !data.empty(); ++counter) {
        state[8] = static_cast<std::uint32_t>(counter);
        state[9] = static_cast<std::uint32_t>(counter >> 32);
        const Block stream = key_stream(state);
        // 100 bytes take 64 from block 0 and 36 from block 1, whose rest is dropped.
        const std::size_t count = std::min(data.size(), block_bytes);
        for (std::size_t i = 0; i < count; ++i) {
            // Words are used lowest byte first: byte 5 is bits 8 to 15 of word 1.
            data[i] ^= static_cast<std::uint8_t>(stream[i / 4] >> (8 * (i % 4)));
        }
        data = data.subspan(count);
    }
}

} // namespace veldra::casc
