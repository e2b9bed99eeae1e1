#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "veldra-base/bytes.hpp"

// Safe from any thread.

namespace veldra {

using Md5Digest = std::array<std::uint8_t, 16>;
using Sha256Digest = std::array<std::uint8_t, 32>;
using Ed25519Key = std::array<std::uint8_t, 32>;
using Ed25519Signature = std::array<std::uint8_t, 64>;

Md5Digest md5(ByteView bytes);
Sha256Digest sha256(ByteView bytes);

/// SHA-256 of bytes that arrive in pieces, so that a large file need never be whole in memory.
class Sha256Stream {
public:
    Sha256Stream();
    Sha256Stream(Sha256Stream&&) noexcept;
    Sha256Stream& operator=(Sha256Stream&&) noexcept;
    ~Sha256Stream();

    void add(ByteView bytes);
    /// Ends the stream; add nothing afterwards.
    Sha256Digest finish();

private:
    std::unique_ptr<struct Sha256State> state_;
};

/// False as well for a key or signature of the wrong length.
bool ed25519_verify(ByteView public_key, ByteView message, ByteView signature);
Ed25519Key ed25519_public_key(const Ed25519Key& secret_key);
Ed25519Signature ed25519_sign(const Ed25519Key& secret_key, ByteView message);

/// Fills `bytes` from the system's secure generator.
void secure_random(std::span<std::uint8_t> bytes);
std::uint64_t secure_random_u64();

} // namespace veldra
