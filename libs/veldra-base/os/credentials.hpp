#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

// The user's credential store: Credential Manager on Windows, the Secret Service on Linux. Where no Secret Service
// is reachable, or the store refuses a secret, the secret lasts for this run only; it is never written to a file.
// Calls block, and are safe from any thread. A failure is the store's own description.

namespace veldra::os {

struct CredentialKey {
    std::string service;
    std::string user;
};

/// No entry is no failure.
std::expected<std::optional<std::string>, std::string> read_credential(const CredentialKey& key);
/// A failure tells that the store refused the secret, which is then kept for this run only.
std::expected<void, std::string> write_credential(const CredentialKey& key, std::string_view secret);
/// No entry is no failure.
std::expected<void, std::string> delete_credential(const CredentialKey& key);

/// From now on secrets last for this run only. Keeps a test away from the user's real sign-in.
void keep_credentials_in_memory();

} // namespace veldra::os
