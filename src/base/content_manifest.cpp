/*
 * Decides between a manifest fetched over HTTP and the one embedded in the program. Both texts
 * pass through `usable_manifest`, and from there on a null pointer stands for "none usable". Each
 * result sits in a static of its own that its first caller fills, so callers share one parsed
 * manifest.
 */
#include "base/content_manifest.hpp"

#include "base/build_info.hpp"
#include "veldra-base/embedded.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/text.hpp"
#include "veldra-cdn/http.hpp"

#include <fmt/format.h>

namespace halvoria::cdn {
namespace {

constexpr Logger logger{"halvoria::cdn"};

std::string_view embedded_manifest() {
    const EmbeddedFile* file = embedded::game_files().find("manifest/cdn-manifest.toml");
    return file ? file->text() : std::string_view();
}

using SharedManifest = std::shared_ptr<const veldra::cdn::Manifest>;

SharedManifest shared(std::optional<veldra::cdn::Manifest> manifest) {
    return manifest ? std::make_shared<const veldra::cdn::Manifest>(std::move(*manifest)) : nullptr;
}

const SharedManifest& embedded_usable() {
    // Never destroyed, like the fetched one.
    static const SharedManifest* const manifest = new SharedManifest(shared(usable_manifest(embedded_manifest())));
    return *manifest;
}

SharedManifest fetch_manifest() {
    const std::string address = manifest_address();
    const auto text = veldra::cdn::http_get_text(address);
    if (!text) {
        logger.info("no manifest from the web host: {}", text.error());
        return nullptr;
    }
    return shared(usable_manifest(*text));
}

} // namespace

std::string manifest_address() {
    // An override that is not valid UTF-8 is passed over, and the default address is used.
    if (auto address = env_text("HALVORIA_MANIFEST_URL"); address && is_utf8(*address)) return *address;
    return fmt::format("https://{}/cdn-manifest.toml", service_domain);
}

std::optional<veldra::cdn::Manifest> usable_manifest(std::string_view text) {
    auto manifest = veldra::cdn::Manifest::parse(text);
    // An answer that parses but lists no files counts as a failure, so that it cannot displace the
    // embedded manifest.
    if (!manifest || manifest->files.empty()) return std::nullopt;
    return std::move(*manifest);
}

SharedManifest load_manifest() {
    // Never destroyed: a check that nobody waits for any more may still read it while the process ends.
    static const SharedManifest* const fetched = new SharedManifest(fetch_manifest());
    // A failed fetch is kept as null too: the host is not asked again before the next start.
    return *fetched ? *fetched : embedded_usable();
}

std::optional<double> manifest_size_mib() {
    // Asks the embedded manifest directly, so it does not wait for the network. 52428800 bytes
    // give 50.0.
    const SharedManifest& manifest = embedded_usable();
    if (!manifest) return std::nullopt;
    return static_cast<double>(manifest->download_size()) / (1 << 20);
}

} // namespace halvoria::cdn
