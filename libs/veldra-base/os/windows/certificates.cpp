#include "veldra-base/os/certificates.hpp"
#include "veldra-base/os/windows/win32.hpp"

#include <wincrypt.h>

#include <algorithm>
#include <span>

namespace veldra::os {
namespace {

struct StoreCloser {
    void operator()(HCERTSTORE store) const { CertCloseStore(store, 0); }
};
using OwnedStore = std::unique_ptr<void, StoreCloser>;

IoResult<OwnedStore> open_user_roots() {
    OwnedStore store(CertOpenStore(CERT_STORE_PROV_SYSTEM_REGISTRY_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"ROOT"));
    if (!store) return win32_failure();
    return store;
}

} // namespace

bool has_own_root_store() {
    return true;
}

std::vector<Bytes> system_root_certificates() {
    std::vector<Bytes> roots;
    // The ROOT store of the current user also holds the machine's roots and those that policy adds.
    const OwnedStore store(CertOpenSystemStoreW(0, L"ROOT"));
    if (!store) return roots;
    for (PCCERT_CONTEXT context = nullptr; (context = CertEnumCertificatesInStore(store.get(), context));) {
        if (context->dwCertEncodingType & X509_ASN_ENCODING)
            roots.emplace_back(context->pbCertEncoded, context->pbCertEncoded + context->cbCertEncoded);
    }
    return roots;
}

IoResult<> add_user_root_certificate(ByteView certificate) {
    auto store = open_user_roots();
    if (!store) return std::unexpected(store.error());
    if (!CertAddEncodedCertificateToStore(store->get(), X509_ASN_ENCODING, certificate.data(),
                                          static_cast<DWORD>(certificate.size()), CERT_STORE_ADD_REPLACE_EXISTING,
                                          nullptr)) {
        return win32_failure();
    }
    return {};
}

IoResult<> remove_user_root_certificate(ByteView certificate) {
    auto store = open_user_roots();
    if (!store) return std::unexpected(store.error());
    // Matched by its bytes: a search by issuer and serial number would take another root that shares them.
    const std::span wanted(certificate.data(), certificate.size());
    for (PCCERT_CONTEXT context = nullptr; (context = CertEnumCertificatesInStore(store->get(), context));) {
        if (!std::ranges::equal(std::span(context->pbCertEncoded, context->cbCertEncoded), wanted)) continue;
        // Deleting frees the context, whatever the outcome, and ends the enumeration.
        if (!CertDeleteCertificateFromStore(context)) return win32_failure();
        return {};
    }
    return io_failure(std::errc::no_such_file_or_directory);
}

} // namespace veldra::os
