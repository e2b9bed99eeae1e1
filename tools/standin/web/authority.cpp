#include "standin/web/authority.hpp"

#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace standin {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

constexpr long seconds_per_day = 86'400;

Key new_key() {
    return {EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), EVP_PKEY_free};
}

void add_extension(X509* certificate, X509V3_CTX* context, int id, const std::string& value) {
    const std::unique_ptr<X509_EXTENSION, decltype(&X509_EXTENSION_free)> made(
        X509V3_EXT_conf_nid(nullptr, context, id, value.c_str()), X509_EXTENSION_free);
    if (made) X509_add_ext(certificate, made.get(), -1);
}

/// A random serial number: every run makes a new authority of the same name, and a store that keeps the roots of
/// earlier runs tells them apart by issuer and serial number.
void set_random_serial(X509* certificate) {
    constexpr int serial_bytes = 16;
    unsigned char bytes[serial_bytes];
    RAND_bytes(bytes, serial_bytes);
    bytes[0] &= 0x7f; // positive, as a serial number must be
    const std::unique_ptr<BIGNUM, decltype(&BN_free)> number(BN_bin2bn(bytes, serial_bytes, nullptr), BN_free);
    BN_to_ASN1_INTEGER(number.get(), X509_get_serialNumber(certificate));
}

Certificate unsigned_certificate(const char* name, EVP_PKEY* key, int extension_id, const std::string& extension) {
    Certificate certificate(X509_new(), X509_free);
    X509* raw = certificate.get();
    X509_set_version(raw, X509_VERSION_3);
    set_random_serial(raw);
    X509_gmtime_adj(X509_getm_notBefore(raw), -seconds_per_day);
    X509_gmtime_adj(X509_getm_notAfter(raw), 30 * seconds_per_day);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(raw), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(name), -1, -1, 0);
    X509_set_pubkey(raw, key);
    add_extension(raw, nullptr, extension_id, extension);
    return certificate;
}

} // namespace

struct Authority::Keys {
    Key authority_key = new_key();
    Key server_key = new_key();
    Certificate root = unsigned_certificate("Halvoria stand-in authority", authority_key.get(), NID_basic_constraints,
                                            "critical,CA:TRUE");

    /// Signs `certificate` as the authority's. The key identifiers let a client that holds roots of the same name
    /// from earlier runs pick this one as the issuer: by name alone it may take another and fail the signature.
    void sign(X509* certificate) const {
        X509_set_issuer_name(certificate, X509_get_subject_name(root.get()));
        X509V3_CTX context;
        X509V3_set_ctx(&context, root.get(), certificate, nullptr, nullptr, 0);
        if (certificate == root.get()) add_extension(certificate, &context, NID_subject_key_identifier, "hash");
        add_extension(certificate, &context, NID_authority_key_identifier, "keyid:always");
        X509_sign(certificate, authority_key.get(), EVP_sha256());
    }
};

Authority::Authority(std::string only_host) : keys_(std::make_unique<Keys>()), only_host_(std::move(only_host)) {
    keys_->sign(keys_->root.get());
}

Authority::~Authority() = default;

std::string Authority::certificate_pem() const {
    const std::unique_ptr<BIO, decltype(&BIO_free)> memory(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509(memory.get(), keys_->root.get());
    char* text = nullptr;
    const long size = BIO_get_mem_data(memory.get(), &text);
    return {text, static_cast<std::size_t>(size)};
}

veldra::Bytes Authority::certificate_der() const {
    unsigned char* der = nullptr;
    const int size = i2d_X509(keys_->root.get(), &der);
    const std::unique_ptr<unsigned char, void (*)(unsigned char*)> owned(der,
                                                                         [](unsigned char* p) { OPENSSL_free(p); });
    return size > 0 ? veldra::Bytes(der, der + size) : veldra::Bytes{};
}

void Authority::certify(ssl_st* connection, const std::string& host) const {
    const Certificate leaf = unsigned_certificate("Halvoria stand-in", keys_->server_key.get(), NID_subject_alt_name,
                                                  "IP:127.0.0.1,DNS:" + (only_host_.empty() ? host : only_host_));
    keys_->sign(leaf.get());
    SSL_use_cert_and_key(connection, leaf.get(), keys_->server_key.get(), nullptr, 1);
}

} // namespace standin
