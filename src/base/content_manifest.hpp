#pragma once

#include "base/prelude.hpp"
#include "veldra-cdn/manifest.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Which files playing without an installation needs: the manifest of the game's web host, else the one inside the
// program. Safe from any thread.
namespace halvoria::cdn {

/// `HALVORIA_MANIFEST_URL`, else "cdn-manifest.toml" on the game's web host.
std::string manifest_address();

/// A manifest that lists files, or null. The web host is asked once per process, by the first call, which blocks for
/// it while any others wait; later calls take what it gave, or else the embedded manifest. Each is parsed only once.
std::shared_ptr<const veldra::cdn::Manifest> load_manifest();

/// The download size of the embedded manifest in MiB; nothing when it lists no files.
std::optional<double> manifest_size_mib();

/// `text` as a manifest, if it parses and lists files.
std::optional<veldra::cdn::Manifest> usable_manifest(std::string_view text);

} // namespace halvoria::cdn
