#include "veldra-cdn/manifest.hpp"

#include "veldra-base/bytes.hpp"
#include "veldra-base/hash_map.hpp"
#include "veldra-base/records/toml.hpp"
#include "veldra-casc/config/build_config.hpp"

#include <fmt/format.h>

namespace veldra::cdn {
namespace {

bool is_build_number(std::string_view text) {
    return text.find_first_not_of("0123456789.") == std::string_view::npos && casc::parse_build_version(text);
}

} // namespace

Record<ManifestFile> ManifestFile::record() {
    using Self = ManifestFile;
    return {"ManifestFile",
            {field<&Self::fdid>("fdid"), field<&Self::ckey>("ckey"), field<&Self::ekey>("ekey"),
             field<&Self::size>("size"), field<&Self::archive>("archive").defaulted(),
             field<&Self::offset>("offset").defaulted(), field<&Self::encoded_size>("encoded_size")}};
}

Record<Manifest> Manifest::record() {
    return {"Manifest",
            {field<&Manifest::build>("build"), field<&Manifest::build_config>("build_config"),
             field<&Manifest::paths>("paths").defaulted(), field<&Manifest::files>("files")}};
}

std::expected<Manifest, std::string> Manifest::parse(std::string_view toml) {
    auto manifest = from_toml<Manifest>(toml);
    if (manifest && !is_build_number(manifest->build)) {
        return std::unexpected(fmt::format("unparsable build version '{}'", manifest->build));
    }
    return manifest;
}

std::expected<std::string, std::string> Manifest::to_toml() const {
    return veldra::to_toml(*this, TomlLists::OnePerLine);
}

std::uint64_t Manifest::download_size() const {
    HashSet<std::string_view> counted;
    std::uint64_t size = 0;
    for (const ManifestFile& file : files) {
        if (counted.insert(file.ekey).second) size = saturating_add(size, file.encoded_size);
    }
    return size;
}

std::optional<casc::Key> parse_key(std::string_view text) {
    return array_from_hex<sizeof(casc::Key)>(text);
}

std::vector<casc::FileEntry> manifest_entries(std::span<const ManifestFile> files) {
    std::vector<casc::FileEntry> entries;
    for (const ManifestFile& file : files) {
        const auto content_key = parse_key(file.ckey);
        const auto encoded_key = parse_key(file.ekey);
        if (content_key && encoded_key) entries.push_back({*content_key, *encoded_key, file.fdid, file.size});
    }
    return entries;
}

} // namespace veldra::cdn
