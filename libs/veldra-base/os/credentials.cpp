#include "veldra-base/os/credentials.hpp"

#include <atomic>
#include <map>
#include <mutex>

#include "veldra-base/os/native.hpp"

namespace veldra::os {
namespace {

std::atomic<bool> memory_only = false;
std::mutex memory_mutex;
std::map<std::pair<std::string, std::string>, std::string> memory;

/// Decided once, so that a secret is looked for where it was put.
bool uses_native_store() {
    if (memory_only) return false;
    static const bool reachable = native::has_credential_store();
    return reachable;
}

std::optional<std::string> read_from_memory(const CredentialKey& key) {
    const std::scoped_lock lock(memory_mutex);
    const auto entry = memory.find({key.service, key.user});
    return entry == memory.end() ? std::nullopt : std::optional(entry->second);
}

void keep_in_memory(const CredentialKey& key, std::string_view secret) {
    const std::scoped_lock lock(memory_mutex);
    memory[{key.service, key.user}] = secret;
}

void forget_in_memory(const CredentialKey& key) {
    const std::scoped_lock lock(memory_mutex);
    memory.erase({key.service, key.user});
}

} // namespace

std::expected<std::optional<std::string>, std::string> read_credential(const CredentialKey& key) {
    // A secret that the store refused is newer than anything the store holds.
    if (auto kept = read_from_memory(key)) return kept;
    if (uses_native_store()) return native::read_credential(key);
    return std::nullopt;
}

std::expected<void, std::string> write_credential(const CredentialKey& key, std::string_view secret) {
    if (!uses_native_store()) {
        keep_in_memory(key, secret);
        return {};
    }
    auto written = native::write_credential(key, std::string(secret));
    // A locked or refusing store must not cost the secret for this run as well.
    if (written) {
        forget_in_memory(key);
    } else {
        keep_in_memory(key, secret);
    }
    return written;
}

std::expected<void, std::string> delete_credential(const CredentialKey& key) {
    forget_in_memory(key);
    if (uses_native_store()) return native::delete_credential(key);
    return {};
}

void keep_credentials_in_memory() {
    memory_only = true;
}

} // namespace veldra::os
