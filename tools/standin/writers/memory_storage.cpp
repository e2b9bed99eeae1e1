/*
 * Builds a storage whose remote source is a map in memory. The bytes of a file are wrapped in an
 * encoded container, listed under the hashes of their plain and encoded forms, and put into the
 * map under the encoded key, where fetch finds them.
 */
#include "standin/writers/memory_storage.hpp"

#include "veldra-base/crypto.hpp"

#include <fmt/format.h>

#include <map>

namespace standin {
namespace {

using namespace veldra;
using namespace veldra::casc;

struct MemorySource final : RemoteSource {
    std::map<Key, Bytes> encoded;

    [[nodiscard]] CascResult<Bytes> fetch(const Key& key) const override {
        const auto found = encoded.find(key);
        if (found == encoded.end()) return std::unexpected(CascError::key_not_found("EKey", to_hex(key)));
        return found->second;
    }
    [[nodiscard]] bool contains(const Key& key) const override { return encoded.contains(key); }
    void discard(const Key&) const override {}
};

} // namespace

std::shared_ptr<const CascStorage> open_memory_storage(const std::vector<MemoryFile>& files) {
    auto source = std::make_unique<MemorySource>();
    std::vector<FileEntry> entries;
    std::string listfile;
    for (const MemoryFile& file : files) {
        // A container without a block table, holding one plain frame.
        Bytes encoded = ByteWriter().text("BLTE").u32(0).text("N").bytes(file.bytes).take();
        // Hashed before the container is moved away below. The keys come from the contents alone,
        // so files with equal bytes share one place in the source.
        entries.push_back({md5(file.bytes), md5(encoded), file.file_id, file.bytes.size()});
        // An unreadable file stays in the entries but not in the source, so fetching it ends in
        // key_not_found.
        if (!file.unreadable) source->encoded.emplace(entries.back().ekey, std::move(encoded));
        if (!file.path.empty()) listfile += fmt::format("{};{}\n", file.file_id, file.path);
    }
    CascStorage storage = CascStorage::open_from_source(std::move(source), entries, "", "12.0.0.1", "enUS", {}).value();
    storage.set_listfile(Listfile::parse(std::move(listfile)));
    return std::make_shared<const CascStorage>(std::move(storage));
}

} // namespace standin
