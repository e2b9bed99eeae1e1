/*
 * Fuzzes what the storage layer reads from disk or from a download: encoded files, the tables that
 * locate them, configuration texts, settings, manifests and the archive of definitions. Formats
 * that can be read whole or in pieces go through both ways with the same bytes. Where a reader
 * opens files by path, the input is first written to a temporary folder that lasts for the whole
 * process. Seeds are written around one shared key, so that lookups can succeed and not just miss.
 */
#include "standin/install/encode.hpp"
#include "standin/writers/casc_tables.hpp"
#include "standin/writers/tarball.hpp"
#include "target.hpp"
#include "veldra-base/records/json.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-casc/blte/decoder.hpp"
#include "veldra-casc/config/build_config.hpp"
#include "veldra-casc/config/build_info.hpp"
#include "veldra-casc/encoding/parser.hpp"
#include "veldra-casc/listfile.hpp"
#include "veldra-casc/locale.hpp"
#include "veldra-casc/piece_reader.hpp"
#include "veldra-casc/repair/archive_group.hpp"
#include "veldra-casc/root/parser.hpp"
#include "veldra-casc/settings.hpp"
#include "veldra-casc/storage/archives.hpp"
#include "veldra-casc/storage/index.hpp"
#include "veldra-cdn/remote_config.hpp"
#include "veldra-cdn/source.hpp"
#include "veldra-community/definitions.hpp"

#include <algorithm>

namespace {

using namespace veldra;
using namespace veldra::casc;
using namespace standin;
using fuzz::Input;
using fuzz::Seeds;

// Stands in the seeds and is also the key that the readers look up. Changing it in one place alone
// would leave the code behind a successful lookup untried.
constexpr Key sample_key{1, 2, 3};

void read_blte(Input bytes) {
    // Holds the key with which `blte_seeds` encrypts, so that encrypted seeds get past the key
    // lookup. It is built once for all inputs.
    static const KeyStore keys{{encryption_key.name, encryption_key.value}};
    (void)decode_blte(bytes, &keys, Decoding::Lenient);
    (void)check_entry_header(bytes, sample_key);
    // Serves the stream from memory and adds no check of its own: the stream has to keep its
    // requests within the size it was opened with.
    const auto read = [bytes](std::uint64_t offset, std::size_t count) -> CascResult<Bytes> {
        const ByteView piece = ByteView(bytes).subspan(offset, count);
        return Bytes(piece.begin(), piece.end());
    };
    if (auto stream = ChunkStream::open(read, bytes.size(), &keys, Decoding::Lenient)) {
        auto piece = stream->next();
        // The first test stops at an error, the second at the regular end, where the result holds
        // no piece.
        while (piece && *piece)
            piece = stream->next();
    }
}

Seeds blte_seeds() {
    const Bytes content(300, 'x');
    Seeds seeds;
    // Four modes in three styles give twelve seeds, a third of them encrypted.
    for (const BlteMode mode : {BlteMode::Plain, BlteMode::Zlib, BlteMode::Lz4, BlteMode::Nested}) {
        for (const BlteStyle style : {BlteStyle{mode, 0}, BlteStyle{mode, 200}, BlteStyle{mode, 200, encryption_key}})
            seeds.push_back(write_blte(content, style));
    }
    return seeds;
}

/// So few that nearly every read straddles two pieces.
constexpr std::size_t piece_size = 7;

PieceReader in_pieces(Input bytes) {
    // The offset lives in the lambda and moves on with each call, which is why the lambda is
    // mutable. An input of 16 bytes comes as pieces of 7, 7 and 2 and then as the end; an empty
    // one ends at once. The bytes are viewed and not copied until a piece is cut, so they must
    // outlive the reader.
    return PieceReader([bytes, offset = std::size_t{0}]() mutable -> CascResult<std::optional<Bytes>> {
        if (offset == bytes.size()) return std::nullopt;
        const Input piece = bytes.subspan(offset, std::min(piece_size, bytes.size() - offset));
        offset += piece.size();
        return Bytes(piece.begin(), piece.end());
    });
}

void read_root(Input bytes) {
    // File 1 stands in every root seed, so this lookup finds entries as long as mutation spares
    // it.
    if (const auto root = RootIndex::parse(bytes)) (void)root->entries_for(1, 0);
    PieceReader pieces = in_pieces(bytes);
    (void)RootIndex::parse(pieces, bytes.size());
}

Seeds root_seeds() {
    Seeds seeds;
    for (const RootFormat format : {RootFormat::Legacy, RootFormat::MfstV1, RootFormat::MfstV2})
        seeds.push_back(write_root({{1, sample_key}, {5, {}}, {1, {}, content_flag::no_name_hash}}, format));
    return seeds;
}

void read_encoding(Input bytes) {
    if (const auto table = EncodingTable::parse(bytes)) (void)table->get(sample_key);
    // A fresh piece reader is needed for the second parse, as it can be read through just once.
    PieceReader pieces = in_pieces(bytes);
    (void)EncodingTable::parse(pieces, bytes.size());
}

void read_index(Input bytes) {
    if (const auto table = IndexTable::parse(bytes)) (void)table->locations(sample_key);
}

void read_archive_group(Input bytes) {
    static const TempFolder data;
    // The configuration names "abcd" both as its archive and as its archive group, so the one
    // index file below is enough. It stays the same for all inputs and is written once.
    [[maybe_unused]] static const Path config =
        data.write("config/ab/cd/abcd", "archives = abcd\narchive-group = abcd");
    // Each input replaces the index of the one before, and it has to be on disk before the group
    // is opened.
    data.write("indices/abcd.index", bytes);
    if (const auto group = ArchiveGroupIndex::open(data.path(), "abcd")) (void)group->find(sample_key);
}

void read_texts(Input bytes) {
    // All these readers get the same text, so a seed meant for one also tests how the others take
    // a foreign format.
    const std::string_view text = text_of(bytes);
    (void)parse_build_info(text);
    (void)locale_from_tags(text);
    (void)parse_key(BuildConfig::parse(text).root);
    (void)parse_build_version(text);
    (void)parse_keyfile(text);
    (void)Listfile::parse(std::string(text)).id_of(text);
    (void)cdn::Cdn::from_table(text, "eu");
    (void)from_json<cdn::RemoteConfig>(text);
}

Seeds text_seeds() {
    Seeds seeds{to_bytes("1;World/A.m2\r\n2;b"), to_bytes("# keys\nAB01 " + to_hex(sample_key)), to_bytes("1.2.3.4"),
                to_bytes("Name!STRING:0|Path|Hosts|Servers\neu|tpr/wow|a|https://b/?c"),
                to_bytes(R"({"cdn_enabled":true,"message":"hi"})")};
    // A build without files still has its configuration, which is all that is wanted here. The
    // loop keeps the temporary installation alive, so the bytes can be moved out of it.
    for (auto& [path, bytes] : write_casc_build({}).installation) {
        if (path == ".build.info" || path.starts_with("Data/config")) seeds.push_back(std::move(bytes));
    }
    return seeds;
}

void read_settings(Input bytes) {
    // The folder is made once, and each input overwrites the same file in it.
    static const TempFolder home;
    (void)StorageSettings::load_file(home.write("veldra.toml", bytes));
}

void read_manifest(Input bytes) {
    const auto manifest = cdn::Manifest::parse(text_of(bytes));
    if (!manifest) return;
    (void)manifest->download_size();
    (void)cdn::manifest_entries(manifest->files);
    // The spans are planned from the archive, offset and size that the manifest claims, so
    // invented numbers reach that arithmetic too. The keys stay empty.
    std::vector<cdn::KeyedFile> files;
    for (const cdn::ManifestFile& file : manifest->files)
        files.push_back({{}, {file.archive, file.offset, file.encoded_size}});
    (void)cdn::plan_spans(std::move(files));
}

Seeds manifest_seeds() {
    const std::string key = to_hex(sample_key);
    // Both files lie in the same archive, the first on bytes 0 to 8 and the second from 9 on, so
    // `plan_spans` meets two neighbours without a gap.
    const cdn::Manifest manifest{"1.2.3.4", key, {"1;a"}, {{1, key, key, 5, key, 0, 9}, {2, key, key, 5, key, 9, 9}}};
    return {to_bytes(manifest.to_toml().value())};
}

// Constructing the array registers the targets. The lambdas capture nothing, which lets them turn
// into the plain function pointers that a target takes.
const fuzz::Target targets[] = {
    {"blte", read_blte, blte_seeds},
    {"root", read_root, root_seeds},
    {"encoding", read_encoding, [] { return Seeds{write_encoding({{sample_key, {}, 5}, {{}, sample_key, 7}})}; }},
    {"index", read_index, [] { return Seeds{write_local_index(0, {{sample_key, 1, 2, 3}, {{}, 4, 5, 6}})}; }},
    {"archive-group", read_archive_group, [] { return Seeds{write_archive_group({{sample_key, 0, 2, 3}})}; }},
    {"storage-texts", read_texts, text_seeds},
    {"storage-settings", read_settings,
     [] { return Seeds{to_bytes("wow_dir = 'C:\\WoW\\_retail_'\nproduct = 'wow'\ncache_dir = \"cache\"\n")}; }},
    {"manifest", read_manifest, manifest_seeds},
    {"definitions-archive", [](Input bytes) { (void)community::extract_definitions(bytes); },
     [] { return Seeds{write_tarball({{"a/definitions/Map.dbd", to_bytes("COLUMNS\n")}})}; }},
};

} // namespace
