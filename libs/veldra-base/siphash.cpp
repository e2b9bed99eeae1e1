/*
 * Hashes bytes to 64 bits: whole eight-byte words are absorbed first, then one closing word, then
 * the state is stirred and folded together.
 */
#include "veldra-base/siphash.hpp"

#include <bit>

namespace veldra {
namespace {

struct SipState {
    std::uint64_t v0 = 0x736f6d6570736575;
    std::uint64_t v1 = 0x646f72616e646f6d;
    std::uint64_t v2 = 0x6c7967656e657261;
    std::uint64_t v3 = 0x7465646279746573;

    void round() {
        v0 += v1;
        v2 += v3;
        v1 = std::rotl(v1, 13) ^ v0;
        v3 = std::rotl(v3, 16) ^ v2;
        v0 = std::rotl(v0, 32) + v3;
        v2 += v1;
        v1 = std::rotl(v1, 17) ^ v2;
        v3 = std::rotl(v3, 21) ^ v0;
        v2 = std::rotl(v2, 32);
    }

    void absorb(std::uint64_t word) {
        v3 ^= word;
        round();
        v0 ^= word;
    }
};

} // namespace

std::uint64_t siphash13(ByteView bytes) {
    SipState state;
    ByteReader reader(bytes);
    while (reader.has(8)) {
        state.absorb(reader.u64());
    }
    // Absorbed even for empty input. The top byte is the length modulo 256, below it the 0 to 7
    // leftover bytes: 11 bytes leave three.
    state.absorb(std::uint64_t{bytes.size()} << 56 | reader.uint_le(reader.remaining()));

    state.v2 ^= 0xff;
    for (int i = 0; i < 3; ++i) {
        state.round();
    }
    return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

} // namespace veldra
