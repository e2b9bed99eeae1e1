#include "veldra-base/crypto.hpp"

#include <memory>

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "veldra-base/fatal.hpp"

namespace veldra {
namespace {

/// Connection threads are detached, and one may still be inside OpenSSL while the process ends: OpenSSL's clean-up at
/// exit would free what it is reading. The first initialisation in the process decides, so it happens before `main`;
/// the system takes the memory back anyway.
[[maybe_unused]] const bool openssl_kept_until_exit = OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1;

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

template <class Digest>
Digest digest(const EVP_MD* algorithm, ByteView bytes) {
    Digest result{};
    ensure(EVP_Digest(bytes.data(), bytes.size(), result.data(), nullptr, algorithm, nullptr) == 1,
           "OpenSSL lacks a hash function");
    return result;
}

Key load_secret(const Ed25519Key& secret) {
    return {EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, secret.data(), secret.size()), EVP_PKEY_free};
}

Context new_context() {
    return {EVP_MD_CTX_new(), EVP_MD_CTX_free};
}

} // namespace

Md5Digest md5(ByteView bytes) {
    // Fetched once: looking the algorithm up by name costs more than hashing a small block.
    static const EVP_MD* const algorithm = EVP_MD_fetch(nullptr, "MD5", nullptr);
    return digest<Md5Digest>(algorithm, bytes);
}

Sha256Digest sha256(ByteView bytes) {
    return digest<Sha256Digest>(EVP_sha256(), bytes);
}

struct Sha256State {
    Context context = new_context();
};

Sha256Stream::Sha256Stream() : state_(std::make_unique<Sha256State>()) {
    ensure(state_->context && EVP_DigestInit_ex(state_->context.get(), EVP_sha256(), nullptr) == 1,
           "OpenSSL lacks a hash function");
}

Sha256Stream::Sha256Stream(Sha256Stream&&) noexcept = default;
Sha256Stream& Sha256Stream::operator=(Sha256Stream&&) noexcept = default;
Sha256Stream::~Sha256Stream() = default;

void Sha256Stream::add(ByteView bytes) {
    ensure(EVP_DigestUpdate(state_->context.get(), bytes.data(), bytes.size()) == 1, "SHA-256 refused its input");
}

Sha256Digest Sha256Stream::finish() {
    Sha256Digest result{};
    ensure(EVP_DigestFinal_ex(state_->context.get(), result.data(), nullptr) == 1, "SHA-256 could not finish");
    return result;
}

bool ed25519_verify(ByteView public_key, ByteView message, ByteView signature) {
    const Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, public_key.data(), public_key.size()),
                  EVP_PKEY_free);
    const Context context = new_context();
    const bool valid =
        key && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
        EVP_DigestVerify(context.get(), signature.data(), signature.size(), message.data(), message.size()) == 1;
    // A refusal left in the thread's error queue would be blamed on its next TLS call.
    ERR_clear_error();
    return valid;
}

Ed25519Key ed25519_public_key(const Ed25519Key& secret_key) {
    Ed25519Key public_key{};
    std::size_t length = public_key.size();
    ensure(EVP_PKEY_get_raw_public_key(load_secret(secret_key).get(), public_key.data(), &length) == 1,
           "OpenSSL lacks Ed25519");
    return public_key;
}

Ed25519Signature ed25519_sign(const Ed25519Key& secret_key, ByteView message) {
    const Key key = load_secret(secret_key);
    const Context context = new_context();
    Ed25519Signature signature{};
    std::size_t length = signature.size();
    ensure(EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
               EVP_DigestSign(context.get(), signature.data(), &length, message.data(), message.size()) == 1,
           "OpenSSL lacks Ed25519");
    return signature;
}

void secure_random(std::span<std::uint8_t> bytes) {
    ensure(RAND_bytes_ex(nullptr, bytes.data(), bytes.size(), 0) == 1, "the system gives no random numbers");
}

std::uint64_t secure_random_u64() {
    std::array<std::uint8_t, sizeof(std::uint64_t)> bytes{};
    secure_random(bytes);
    return std::bit_cast<std::uint64_t>(bytes);
}

} // namespace veldra
