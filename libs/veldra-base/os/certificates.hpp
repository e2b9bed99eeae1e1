#pragma once

#include <vector>

#include "veldra-base/bytes.hpp"
#include "veldra-base/io_error.hpp"

// The certificates that the system trusts to vouch for servers. Safe from any thread.

namespace veldra::os {

/// Whether the system keeps the roots it trusts where the TLS library does not look by itself: Windows has its ROOT
/// store, which no file holds, while elsewhere the library's default files and folders are the system's.
bool has_own_root_store();

/// The roots of that store, DER-encoded. Empty where there is none.
std::vector<Bytes> system_root_certificates();

/// Adds a DER-encoded certificate to the current user's trusted roots, and takes it out again. For tests in a
/// private Wine prefix: Windows itself asks the user first, and where the roots are files these are not supported.
IoResult<> add_user_root_certificate(ByteView certificate);
IoResult<> remove_user_root_certificate(ByteView certificate);

} // namespace veldra::os
