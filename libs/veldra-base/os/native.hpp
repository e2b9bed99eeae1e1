#pragma once

#include "veldra-base/os/credentials.hpp"
#include "veldra-base/os/process.hpp"

// What each system supplies to the portable half of this layer.

namespace veldra::os::native {

Command browser_command(std::string address);

bool has_credential_store();
std::expected<std::optional<std::string>, std::string> read_credential(const CredentialKey& key);
std::expected<void, std::string> write_credential(const CredentialKey& key, const std::string& secret);
std::expected<void, std::string> delete_credential(const CredentialKey& key);

} // namespace veldra::os::native
