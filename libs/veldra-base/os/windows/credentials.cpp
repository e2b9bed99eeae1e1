/*
 * Keeps secrets in the Windows credential store as generic credentials. Reading, writing and
 * deleting build the same target name from the key, so each finds what another stored. A missing
 * entry is not an error: reading gives an empty optional and deleting succeeds. Other failures
 * come back as the system's message text.
 */
#include "veldra-base/os/native.hpp"
#include "veldra-base/os/windows/win32.hpp"

#include <wincred.h>

namespace veldra::os::native {
namespace {

std::wstring target_name(const CredentialKey& key) {
    return widen(key.user + "." + key.service);
}

std::unexpected<std::string> store_failure() {
    return std::unexpected(win32_failure().error().message());
}

} // namespace

bool has_credential_store() {
    return true;
}

std::expected<std::optional<std::string>, std::string> read_credential(const CredentialKey& key) {
    const std::wstring target = target_name(key);
    CREDENTIALW* entry = nullptr;
    if (!CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &entry)) {
        if (GetLastError() == ERROR_NOT_FOUND) return std::nullopt;
        return store_failure();
    }
    // CredReadW allocates the entry, so it is released with CredFree, after the return value has
    // copied the blob.
    const std::unique_ptr<CREDENTIALW, decltype(&CredFree)> owned(entry, CredFree);
    // The blob has no terminator; its length comes from CredentialBlobSize alone, so zero bytes
    // inside a secret survive.
    return std::string(entry->CredentialBlob, entry->CredentialBlob + entry->CredentialBlobSize);
}

std::expected<void, std::string> write_credential(const CredentialKey& key, const std::string& secret) {
    std::wstring target = target_name(key);
    std::wstring user = widen(key.user);
    CREDENTIALW entry{};
    entry.Type = CRED_TYPE_GENERIC;
    entry.TargetName = target.data();
    entry.UserName = user.data();
    entry.CredentialBlob = reinterpret_cast<BYTE*>(const_cast<char*>(secret.data()));
    entry.CredentialBlobSize = static_cast<DWORD>(secret.size());
    // The entry outlasts the logon session but stays on this computer.
    entry.Persist = CRED_PERSIST_LOCAL_MACHINE;
    if (!CredWriteW(&entry, 0)) return store_failure();
    return {};
}

std::expected<void, std::string> delete_credential(const CredentialKey& key) {
    const std::wstring target = target_name(key);
    if (!CredDeleteW(target.c_str(), CRED_TYPE_GENERIC, 0) && GetLastError() != ERROR_NOT_FOUND) return store_failure();
    return {};
}

} // namespace veldra::os::native
