/*
 * Builds a CascStorage in one of two ways. Opening an installation runs a chain in which each step
 * needs the ones before: the folder and its build row, the build config, keys, the archive index,
 * repair, the encoding table and last the root table. Opening from a source skips the disk and
 * makes both tables from a given file list. Each way fills a State on the heap and wraps it only
 * after the last step that can fail, so a caller gets a complete storage or an error.
 */
#include "veldra-base/files.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/text.hpp"
#include "veldra-base/try.hpp"
#include "veldra-base/value_text.hpp"
#include "veldra-casc/blte/decoder.hpp"
#include "veldra-casc/casc.hpp"
#include "veldra-casc/casc_state.hpp"
#include "veldra-casc/locale.hpp"
#include "veldra-casc/piece_reader.hpp"

#include <algorithm>

namespace veldra::casc {
namespace {

constexpr Logger logger{"veldra_casc::casc"};

// Used when no flavour file names a product, and for a storage opened from a source.
constexpr std::string_view default_product = "wow";

std::string elapsed(const Stopwatch& watch) {
    return duration_text(watch.elapsed(), 2);
}

std::unexpected<CascError> no_installation(std::string_view reason) {
    return std::unexpected(CascError::no_wow_installation(reason));
}

CascResult<std::string> read_install_text(const Path& path, std::string_view context) {
    auto text = read_text_file(path);
    if (!text) return std::unexpected(io_error_with_context(context, text.error()));
    return std::move(*text);
}

/// A flavour folder names its product on the second line of `.flavor.info`.
std::string product_of_flavor(const Path& wow_dir) {
    // A missing file reads as empty text, which has no second line and so leads to the default
    // product. The views in `lines` point into `text`, hence the copy on return.
    const std::string text = read_text_file(wow_dir / ".flavor.info").value_or("");
    const auto lines = split_lines(text);
    const std::string_view product = lines.size() > 1 ? trim(lines[1]) : "";
    return std::string(product.empty() ? default_product : product);
}

CascResult<Path> find_root_dir(const Path& wow_dir) {
    if (!is_folder(wow_dir)) {
        return no_installation(
            fmt::format("'{}' is not a directory (set WOW_DIR or wow_dir in veldra.toml)", path_text(wow_dir)));
    }
    // The given folder may be the root itself or a flavour folder directly inside it. It is tried
    // first, and a candidate needs both the file and the folder to count.
    for (const Path& candidate : {wow_dir, parent_folder(wow_dir)}) {
        if (is_file(candidate / ".build.info") && is_folder(candidate / "Data")) return candidate;
    }
    return no_installation(fmt::format("no .build.info + Data/ in '{}' or its parent", path_text(wow_dir)));
}

CascResult<BuildInfoRow> choose_row(const std::vector<BuildInfoRow>& rows, std::string_view product) {
    // An active row wins over an earlier inactive one: of `wow` inactive and `wow` active, the
    // second is chosen. Only if the product has no active row does its first row serve.
    auto chosen = std::ranges::find_if(rows, [&](const auto& row) { return row.product == product && row.active; });
    if (chosen == rows.end()) chosen = std::ranges::find(rows, product, &BuildInfoRow::product);
    if (chosen != rows.end()) return *chosen;

    // The error lists what is installed, so that a mistyped product can be corrected from the
    // message alone.
    std::vector<std::string> available;
    available.reserve(rows.size());
    for (const BuildInfoRow& row : rows)
        available.push_back(fmt::format("{} ({})", row.product, row.version));
    return no_installation(
        fmt::format("product '{}' not in .build.info; available: {}", product, join(available, ", ")));
}

} // namespace

CascResult<void> CascStorage::State::choose_build(const StorageOptions& options) {
    VELDRA_TRY(root_dir, find_root_dir(options.wow_dir));

    VELDRA_TRY(const auto text, read_install_text(root_dir / ".build.info", "reading .build.info"));
    VELDRA_TRY(const auto rows, parse_build_info(text));
    // The product is looked up in the folder the caller gave, not in `root_dir`, because the
    // flavour file lies in the flavour folder. An explicit product option takes precedence.
    VELDRA_TRY(build_info, choose_row(rows, options.product ? *options.product : product_of_flavor(options.wow_dir)));

    // The locale is the caller's choice if there is one, else the one in the row's tags, else the
    // default.
    const std::string installed_locale = locale_from_tags(build_info.tags).value_or(std::string(default_locale));
    return set_version_and_locale(options.locale.value_or(installed_locale));
}

// Reads `build_info.version`, so the row must be filled in first. Both values are checked before
// any member is set, so a failure leaves the version and locale as they were.
CascResult<void> CascStorage::State::set_version_and_locale(std::string locale_name) {
    const auto version = parse_build_version(build_info.version);
    if (!version) return malformed(fmt::format("unparsable build version '{}'", build_info.version));
    const auto flag = locale_flag(locale_name);
    if (!flag) return malformed(fmt::format("unknown locale '{}'", locale_name));
    build_version = *version;
    locale = std::move(locale_name);
    locale_flags = *flag;
    return {};
}

CascResult<void> CascStorage::State::load_build_config() {
    // A key that is not made of at least four hexadecimal digits gives no path. Key `abcdef` would
    // be read from `Data/config/ab/cd/abcdef`.
    const auto path = config_path(build_info.build_key);
    if (!path) return malformed(fmt::format("invalid build key '{}'", build_info.build_key));
    VELDRA_TRY(const auto text, read_install_text(root_dir / "Data" / *path, "reading build config"));
    build_config = BuildConfig::parse(text);
    return {};
}

CascResult<void> CascStorage::State::load_keys(const Path& keyfile) {
    // A key file that was asked for but cannot be loaded fails the opening, rather than leaving
    // encrypted files to fail later.
    VELDRA_TRY(keys, load_keyfile(keyfile));
    logger.info("loaded {} TACT keys from {}", keys.size(), path_text(keyfile));
    return {};
}

CascResult<void> CascStorage::State::load_index() {
    const Stopwatch watch;
    VELDRA_TRY(local, LocalStorage::open(root_dir / "Data" / "data"));
    logger.debug("index: {} entries, {} archives ({})", local->entry_count(), local->archive_count(), elapsed(watch));
    return {};
}

// Tries to parse the table while it is being decoded, and otherwise reads it whole and parses
// that. Both ways use the same `parse`, which therefore has to cope with input in one piece or
// many.
template <class Table>
CascResult<Table> CascStorage::State::read_table(std::string_view name, const FileRequest& request,
                                                 ParseTable<Table> parse, const Stopwatch& watch) const {
    std::size_t decoded = 0;
    if (auto streamed = stream_table(request, parse, decoded)) {
        logger.debug("{}: read + decoded {} bytes ({})", name, decoded, elapsed(watch));
        return *std::move(streamed);
    }
    VELDRA_TRY(const auto file, read_table_file(request));
    logger.debug("{}: read + decoded {} bytes ({})", name, file.bytes.size(), elapsed(watch));
    // The reader is given the bytes of `file`, which must stay alive until `parse` is done.
    PieceReader reader(file.bytes);
    return parse(reader, file.bytes.size());
}

/// Reads the installed copy as its chunks are decoded, so that neither the stored table nor its decoded bytes are ever
/// whole beside what is made of them: they are the largest things that opening reads. Nothing when the copy cannot be
/// read so; reading the table whole then tells why, and may repair it.
template <class Table>
std::optional<Table> CascStorage::State::stream_table(const FileRequest& request, ParseTable<Table> parse,
                                                      std::size_t& decoded) const {
    const auto copy = local->named_copy(request.encoded_key);
    if (!copy) return std::nullopt;
    // The stream counts offsets from the start of the copy, the archive from its own: with the
    // copy at 1000, a read at 30 goes to 1030.
    const auto read = [&](std::uint64_t offset, std::size_t count) {
        return local->read_archive(copy->archive, copy->offset + offset, static_cast<std::uint32_t>(count));
    };
    auto stream = ChunkStream::open(read, copy->size, &keys, request.decoding);
    if (!stream) return std::nullopt;
    // Counts each decoded piece on its way to the parser. Errors and the end of the stream pass
    // through uncounted and unchanged.
    PieceReader reader([&] {
        auto piece = stream->next();
        if (piece && *piece) decoded += (*piece)->size();
        return piece;
    });
    auto table = parse(reader, stream->declared_size());
    // The error is dropped here, since read_table starts again with the whole file and reports
    // what that finds.
    if (!table) return std::nullopt;
    return *std::move(table);
}

CascResult<void> CascStorage::State::load_encoding() {
    const Stopwatch watch;
    // The encoding table cannot be used to find itself, so the build config names both of its
    // keys.
    VELDRA_TRY(const auto encoded_key, parse_key(build_config.encoding.encoded_key));
    VELDRA_TRY(const auto content_key, parse_key(build_config.encoding.content_key));

    VELDRA_TRY(encoding,
               read_table<EncodingTable>("encoding", {encoded_key, content_key}, &EncodingTable::parse, watch));
    logger.debug("encoding: {} entries ({})", encoding.size(), elapsed(watch));
    return {};
}

CascResult<void> CascStorage::State::load_root() {
    const Stopwatch watch;
    VELDRA_TRY(const auto content_key, parse_key(build_config.root));
    // The config gives only the root's content key. Its encoded key comes from the encoding table,
    // so load_encoding must have run.
    const EncodingEntry* entry = encoding.get(content_key);
    if (!entry) return std::unexpected(CascError::key_not_found("root CKey", build_config.root));

    VELDRA_TRY(root, read_table<RootIndex>("root", {entry->encoded_key, content_key}, &RootIndex::parse, watch));
    logger.debug("root: {}, {} entries ({})", name_of(root.format()), root.entry_count(), elapsed(watch));
    return {};
}

CascResult<Decoded> CascStorage::State::read_table_file(const FileRequest& request) const {
    auto installed = local->read(request, keys);
    if (installed || !repair) return installed;
    if (const auto encoded = repair->fetch(request.encoded_key)) {
        auto repaired = decode_blte(*encoded, &keys, Decoding::Strict);
        // Bytes from the CDN replace the installed copy only if they decode and match the content
        // key. Otherwise the caller gets the installed copy's error.
        if (repaired && matches_content_key(*repaired, request.content_key)) {
            logger.info("{}: read from the CDN ({})", to_hex(request.encoded_key), installed.error().message());
            return repaired;
        }
    }
    repair->discard(request.encoded_key);
    return installed;
}

CascResult<CascStorage> CascStorage::open(const StorageOptions& options) {
    const Stopwatch watch;
    auto state = std::make_unique<State>();

    VELDRA_CHECK(state->choose_build(options));
    VELDRA_CHECK(state->load_build_config());
    // Must come before the tables are read, as their decoding is handed `keys`. Without a key file
    // the store stays empty.
    if (options.keyfile) VELDRA_CHECK(state->load_keys(*options.keyfile));
    VELDRA_CHECK(state->load_index());
    // Needs the root folder and build row, and has to be in place before load_encoding, so that a
    // damaged table can be fetched too.
    if (options.repair_dir) state->repair = Repair::create(state->root_dir, state->build_info, *options.repair_dir);
    VELDRA_CHECK(state->load_encoding());
    VELDRA_CHECK(state->load_root());

    logger.info("opened {} build {} ({}), locale {}, {} files, in {}", state->build_info.product,
                state->build_version.to_string(), state->build_config.build_name, state->locale,
                state->root.file_count(), elapsed(watch));
    return CascStorage(std::move(state));
}

CascResult<CascStorage> CascStorage::open_from_source(std::unique_ptr<RemoteSource> source,
                                                      std::span<const FileEntry> files, std::string_view build_config,
                                                      std::string_view build_name, std::string_view locale,
                                                      Path root_dir) {
    auto state = std::make_unique<State>();
    // The version has to be set before set_version_and_locale, which parses it from here.
    state->build_info = {.version = std::string(build_name), .product = std::string(default_product), .active = true};
    VELDRA_CHECK(state->set_version_and_locale(std::string(locale)));
    state->root_dir = std::move(root_dir);
    state->build_config = BuildConfig::parse(build_config);
    state->encoding = EncodingTable::from_files(files);
    state->root = RootIndex::from_files(files);
    // `local` and `repair` stay null, which is what sends later reads to the source.
    state->remote = std::move(source);

    logger.info("opened {} build {} from a source, {} files", state->build_info.product,
                state->build_version.to_string(), state->root.file_count());
    return CascStorage(std::move(state));
}

} // namespace veldra::casc
