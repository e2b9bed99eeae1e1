/*
 * Turns stored files into one build: the installation's tree, the CDN's tree and a map that tells
 * where the CDN holds each encoded file. Files go into local and CDN archives as they are added,
 * while their rows pile up for the root and encoding tables. The end has a fixed order: root is
 * stored first because encoding lists its keys, then encoding, and only then are the archives
 * emptied into the trees and indexed. The configurations and `.build.info` follow, as they quote
 * the hashes of what was written before them.
 */
#include "standin/writers/casc_build.hpp"

#include "standin/writers/casc_tables.hpp"
#include "veldra-base/crypto.hpp"
#include "veldra-base/random.hpp"
#include "veldra-base/text.hpp"
#include "veldra-casc/config/build_config.hpp"

#include <fmt/format.h>

#include <set>
#include <vector>

namespace standin {

using namespace veldra;
using casc::Key;

namespace {

/// Fillers are dealt out over this many root blocks, so that reading them takes a real build's sorting.
constexpr std::uint32_t filler_block_count = 64;

// The seed and its complement each give half of the 16 bytes. The same seed gives the same key
// again, so the tables agree on a filler without storing its keys.
Key filler_key(std::uint64_t seed) {
    return std::bit_cast<Key>(std::array{splitmix64(seed), splitmix64(~seed)});
}

// Content keys take the even seeds and encoded keys the odd ones: number 3 uses 6 and 7. The
// product is 64 bits wide, so no 32-bit number overflows it.
Key filler_content_key(std::uint32_t number) {
    return filler_key(2ull * number);
}

Key filler_encoded_key(std::uint32_t number) {
    return filler_key(2ull * number + 1);
}

/// Numbered archives, filled one after the other.
struct Archives {
    // Compared before a file is added, so the last file may run past it: with a limit of 100, an
    // archive of 90 bytes still takes 50 more. Offsets thus stay below the limit, which must not
    // exceed 2^30 for the local index to hold them.
    std::size_t size_limit;
    std::vector<ByteWriter> files{};
    std::vector<ArchiveRow> rows{};
    std::set<Key> stored{};

    void add(const StoredFile& file, ByteView header) {
        // A key that is already stored adds neither bytes nor a row, so the header of its first
        // copy is the one that stays.
        if (!stored.insert(file.encoded_key).second) return;
        if (files.empty() || files.back().size() >= size_limit) files.emplace_back();
        // The row must be made before the bytes are appended, since the archive's present size is
        // the file's offset. Offset and size both include the header.
        rows.push_back({.encoded_key = file.encoded_key,
                        .archive = static_cast<std::uint32_t>(files.size() - 1),
                        .offset = static_cast<std::uint32_t>(files.back().size()),
                        .size = static_cast<std::uint32_t>(header.size() + file.encoded.size())});
        files.back().bytes(header).bytes(file.encoded);
    }
};

// Takes any number of files and fillers, then one call of `finish`, which moves the rows and the
// result out. The options are held by reference and must outlive the writer.
class BuildWriter {
public:
    explicit BuildWriter(const BuildOptions& options)
        : options_(options), local_{options.archive_size}, remote_{options.archive_size} {}

    // Storing comes before the check, so that an unlisted file still reaches the CDN although no
    // table names it.
    void add(const StoredFile& file) {
        store(file);
        if (file.local == LocalCopy::Unlisted) return;
        root_rows_.push_back({file.file_id, file.content_key, file.content_flags, file.locale_flags});
        encoding_rows_.push_back({file.content_key, file.encoded_key, file.size});
    }

    void add_filler(std::uint32_t number) {
        // Bits 12 to 17 of the content flags mean nothing to the reader.
        const std::uint32_t block_flags = (number % filler_block_count) << 12;
        // Number 65 gets flags 0x1000 and so shares a block with number 1.
        root_rows_.push_back({first_filler_id + number, filler_content_key(number), block_flags});
        encoding_rows_.push_back({filler_content_key(number), filler_encoded_key(number), 0});
        // The row goes straight into the list, as there are no bytes to store. The CDN's rows get
        // none, so fillers appear in the local index but not in the archive group.
        local_.rows.push_back({filler_encoded_key(number), 0, 0, 0});
    }

    CascBuild finish() {
        const StoredFile root = store_table(write_root(std::move(root_rows_), options_.root_format));
        // Root has no row in itself. The build configuration gives just its content key, so this
        // row is what leads to its encoded key.
        encoding_rows_.push_back({root.content_key, root.encoded_key, root.size});
        const StoredFile encoding = store_table(write_encoding(std::move(encoding_rows_)));
        // Must wait until both tables are stored, as they lie in the local archives too.
        write_data_folder();
        build_.build_key = add_config(build_config(root, encoding));
        const std::string cdn_key = add_config(write_cdn_archives());
        build_.installation[".build.info"] = to_bytes(build_info(cdn_key));
        build_.installation["_retail_/.flavor.info"] = to_bytes("Product Flavor!STRING:0\nwow\n");
        return std::move(build_);
    }

private:
    // The local copy and the CDN copy are independent: an absent file skips the first switch but
    // is still put on the CDN.
    void store(const StoredFile& file) {
        switch (file.local) {
        case LocalCopy::Named: local_.add(file, write_data_header(file.encoded_key, file.encoded.size())); break;
        case LocalCopy::Unnamed: local_.add(file, write_data_header({}, file.encoded.size())); break;
        case LocalCopy::Headerless: local_.add(file, {}); break;
        case LocalCopy::Absent:
        case LocalCopy::Unlisted: break;
        }
        if (file.loose) {
            add_to_cdn("data", to_hex(file.encoded_key), file.encoded);
            // The empty place marks a loose file. If the same key is also in an archive,
            // `write_cdn_archives` later replaces this with the archive's place.
            build_.cdn_places.try_emplace(file.encoded_key);
        } else {
            remote_.add(file, {});
        }
    }

    // The file ID 0 is never written, since a table gets no root row.
    StoredFile store_table(ByteView content) {
        StoredFile table = StoredFile::encode(0, content);
        table.loose = true;
        store(table);
        return table;
    }

    void add_to_cdn(std::string_view kind, std::string_view name, Bytes bytes) {
        build_.cdn[fmt::format("{}/{}/{}", cdn_path, kind, casc::hash_path(name))] = std::move(bytes);
    }

    /// A configuration is named by its own hash, which is returned.
    std::string add_config(std::string_view text) {
        std::string hash = to_hex(md5(bytes_of(text)));
        build_.installation["Data/config/" + casc::hash_path(hash)] = to_bytes(text);
        add_to_cdn("config", hash, to_bytes(text));
        return hash;
    }

    void write_data_folder() {
        // Taking the bytes empties the archives, so nothing may be stored locally after this.
        for (std::size_t number = 0; number < local_.files.size(); ++number)
            build_.installation[fmt::format("Data/data/data.{:03}", number)] = local_.files[number].take();
        std::array<std::vector<ArchiveRow>, index_bucket_count> buckets;
        for (const ArchiveRow& row : local_.rows)
            buckets[index_bucket_of(row.encoded_key)].push_back(row);
        for (std::uint8_t bucket = 0; bucket < index_bucket_count; ++bucket) {
            // The launcher leaves each bucket's previous version behind.
            build_.installation[fmt::format("Data/data/{:02x}00000001.idx", bucket)] = write_local_index(bucket, {});
            build_.installation[fmt::format("Data/data/{:02x}00000002.idx", bucket)] =
                write_local_index(bucket, std::move(buckets[bucket]));
        }
    }

    /// Returns the text of the CDN configuration that lists them.
    std::string write_cdn_archives() {
        // The rows are copied, not moved, because the loop below still needs them.
        Bytes group = write_archive_group(remote_.rows);
        const std::string group_name = to_hex(md5(group));
        build_.installation[fmt::format("Data/indices/{}.index", group_name)] = std::move(group);

        std::vector<std::string> names;
        for (ByteWriter& archive : remote_.files) {
            // An archive is named by a hash of the group's name and its own number, counted from
            // 0. The names must keep the archives' order, as rows refer to them by number.
            names.push_back(to_hex(md5(bytes_of(fmt::format("{} {}", group_name, names.size())))));
            add_to_cdn("data", names.back(), archive.take());
        }
        for (const ArchiveRow& row : remote_.rows)
            build_.cdn_places[row.encoded_key] = {names[row.archive], row.offset};
        return fmt::format("# CDN Configuration\n\narchives = {}\narchive-group = {}\n", join(names, " "), group_name);
    }

    // Encoding needs both keys and both sizes here, since it cannot list itself.
    [[nodiscard]] std::string build_config(const StoredFile& root, const StoredFile& encoding) const {
        return fmt::format("# Build Configuration\n\n"
                           "root = {}\n"
                           "encoding = {} {}\n"
                           "encoding-size = {} {}\n"
                           "build-name = Stand-in {}\n"
                           "build-uid = wow\n"
                           "build-product = WoW\n",
                           to_hex(root.content_key), to_hex(encoding.content_key), to_hex(encoding.encoded_key),
                           encoding.size, encoding.encoded.size(), options_.version);
    }

    // The row's fields must keep the order of the header's columns. The empty one before `wow` is
    // the KeyRing.
    [[nodiscard]] std::string build_info(std::string_view cdn_key) const {
        return fmt::format("Branch!STRING:0|Active!DEC:1|Build Key!HEX:16|CDN Key!HEX:16|CDN Path!STRING:0|"
                           "CDN Hosts!STRING:0|Tags!STRING:0|Version!STRING:0|KeyRing!HEX:16|Product!STRING:0\n"
                           "eu|1|{}|{}|{}|{}|Windows x86_64 EU? enUS speech?:Windows x86_64 EU? enUS text?|{}||wow\n",
                           build_.build_key, cdn_key, cdn_path, options_.cdn_hosts, options_.version);
    }

    const BuildOptions& options_;
    Archives local_;
    Archives remote_;
    std::vector<RootRow> root_rows_;
    std::vector<EncodingRow> encoding_rows_;
    CascBuild build_;
};

} // namespace

StoredFile StoredFile::encode(std::uint32_t file_id, ByteView content, const BlteStyle& style) {
    Bytes encoded = write_blte(content, style);
    // Members are initialised in the order written, so the encoded key is computed before the last
    // one moves the bytes away.
    return {.file_id = file_id,
            .content_key = md5(content),
            .encoded_key = encoded_key_of(encoded),
            .size = content.size(),
            .encoded = std::move(encoded)};
}

CascBuild write_casc_build(std::span<const StoredFile> files, const BuildOptions& options) {
    BuildWriter writer(options);
    for (const StoredFile& file : files)
        writer.add(file);
    for (std::uint32_t number = 0; number < options.filler_count; ++number)
        writer.add_filler(number);
    return writer.finish();
}

IoResult<> save_tree(const FileTree& tree, const Path& folder) {
    for (const auto& [path, bytes] : tree) {
        // The first failure ends the loop and is returned; files saved before it stay on disk.
        if (auto saved = replace_file(folder / path_from_text(path), bytes); !saved) return saved;
    }
    return {};
}

} // namespace standin
