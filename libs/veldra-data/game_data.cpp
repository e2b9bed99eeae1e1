/*
 * Opens the storage together with its listfile, then serves client tables by name from a shared
 * cache. `table` is the way in: it answers from the cache, from a recent failure, from a reading
 * that another thread has begun, or by calling `load_table` itself. `load_table` combines a
 * definition from `dbd_dir_` with the table file that the storage finds through its listfile.
 * `required_row` builds on `table` for getters that need one certain record. The state in
 * `caches_` that `table` uses is guarded by one mutex, which is released while a file is read.
 */
#include "veldra-data/game_data.hpp"

#include "veldra-base/files.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/text.hpp"
#include "veldra-base/thread.hpp"
#include "veldra-base/value_text.hpp"
#include "veldra-casc/casc.hpp"
#include "veldra-data/caches.hpp"

#include <algorithm>
#include <future>
#include <utility>

namespace veldra::data {
namespace {

constexpr Logger logger{"veldra::data"};

/// How long a table that the storage could not deliver is left alone, so that a repair is not begun anew by every
/// model that needs it.
constexpr auto retry_delay = std::chrono::seconds(30);

template <typename Kind>
std::unexpected<DataError> failure(Kind kind) {
    return std::unexpected(DataError{std::move(kind)});
}

using LoadedListfile = DataResult<std::optional<casc::Listfile>>;

/// Nothing when there is no such file.
LoadedListfile load_listfile(const Path& path) {
    // A missing file is a success without a value, which lets `open` go on; a file that exists but
    // cannot be read is an error.
    if (!is_file(path)) return std::nullopt;
    auto listfile = casc::Listfile::read(path);
    if (!listfile) return failure(DataError::Storage{path_text(path), casc::CascError::io(listfile.error())});
    return *std::move(listfile);
}

/// Waits for the loader. Only a listfile that exists and cannot be read is a failure.
LoadedListfile join_listfile(std::future<LoadedListfile> loader, const Path& path) {
    try {
        // `get` rethrows what the loader thread threw. The handler below turns that into "no
        // listfile", so it does not stop the opening.
        LoadedListfile listfile = loader.get();
        if (listfile && !*listfile)
            logger.warn("no listfile at {} - paths cannot be resolved, use FileDataIDs", path_text(path));
        return listfile;
    } catch (const std::exception&) {
        logger.warn("listfile loader thread panicked");
        return std::nullopt;
    }
}

DataResult<formats::DbdDefinition> load_definition(const Path& path) {
    const auto text = read_text_file(path);
    if (!text) return failure(DataError::MissingDefinition{path});
    auto definition = formats::DbdDefinition::parse(*text);
    if (!definition) return failure(DataError::Format{path_text(path), definition.error()});
    return *std::move(definition);
}

} // namespace

GameData::GameData(std::shared_ptr<const casc::CascStorage> shared_storage, std::filesystem::path dbd_dir)
    : storage(std::move(shared_storage)), dbd_dir_(std::move(dbd_dir)), caches_(std::make_unique<Caches>()) {}

// Defaulted here because the header only declares `Caches`; `std::unique_ptr` needs the complete
// type to destroy it.
GameData::GameData(GameData&&) noexcept = default;
GameData& GameData::operator=(GameData&&) noexcept = default;
GameData::~GameData() = default;

DataResult<GameData> GameData::open(const casc::StorageSettings& settings) {
    const Stopwatch stopwatch;
    std::promise<LoadedListfile> listfile_read;
    auto loader = listfile_read.get_future();
    // The thread borrows `listfile_read` and `settings`. As a `jthread` declared after the
    // promise, it is joined before the promise goes away, also when opening the storage fails and
    // the function returns early.
    const std::jthread reader = start_thread("veldra-listfile", [&] {
        try {
            listfile_read.set_value(load_listfile(settings.listfile));
        } catch (...) {
            // An exception that left the thread function would end the process, so it travels
            // through the promise to `join_listfile`.
            listfile_read.set_exception(std::current_exception());
        }
    });
    auto opened = casc::CascStorage::open(settings.open_options());
    if (!opened) return failure(DataError::Storage{"opening the install", opened.error()});

    VELDRA_TRY(auto listfile, join_listfile(std::move(loader), settings.listfile));
    // Must happen before the storage is moved into a pointer to const below.
    if (listfile) opened->set_listfile(*std::move(listfile));
    logger.info("game data ready in {}", duration_text(stopwatch.elapsed(), 2));
    return from_storage(std::make_shared<const casc::CascStorage>(*std::move(opened)), settings.dbd_dir);
}

GameData GameData::from_storage(std::shared_ptr<const casc::CascStorage> storage, std::filesystem::path dbd_dir) {
    return {std::move(storage), std::move(dbd_dir)};
}

DataResult<std::shared_ptr<const Db2Table>> GameData::table(std::string_view name) const {
    // The lookups and the entry in `readings` share one hold of the lock, so two threads cannot
    // both start reading the same table.
    std::unique_lock lock(caches_->mutex);
    if (const auto* cached = find_value(caches_->tables, name)) return *cached;
    const Caches::Failure* recent = find_value(caches_->failures, name);
    // An older failure is ignored and the table is read again. If that succeeds, the stale entry
    // does no harm, as `tables` is looked up first.
    if (recent && steady_now() - recent->time < retry_delay) return failure(recent->error);
    if (const auto* under_way = find_value(caches_->readings, name)) {
        // The copy keeps the reading alive after its owner has erased it from `readings`.
        const std::shared_ptr<Caches::Reading> reading = *under_way;
        // `read_ended` serves all tables, so a waiter can be woken for another one and has to
        // check its own outcome.
        caches_->read_ended.wait(lock, [&] { return reading->outcome.has_value(); });
        return *reading->outcome;
    }
    const auto reading = std::make_shared<Caches::Reading>();
    caches_->readings.emplace(std::string(name), reading);
    // Without the lock other tables can be served or read meanwhile; callers after this same table
    // find the entry just made and wait.
    lock.unlock();

    auto loaded = load_table(name);

    lock.lock();
    if (loaded) {
        auto shared = std::make_shared<const Db2Table>(*std::move(loaded));
        reading->outcome = caches_->tables.try_emplace(std::string(name), std::move(shared)).first->second;
    } else {
        // Only storage failures are remembered. A missing definition, a missing listfile entry or
        // a format error is tried anew by the next call that finds no reading under way.
        if (const auto* unread = std::get_if<DataError::Storage>(&loaded.error().kind))
            caches_->failures[std::string(name)] = {steady_now(), {unread->context, unread->source.message()}};
        reading->outcome = std::unexpected(std::move(loaded).error());
    }
    // The outcome is set before the entry goes, all under the lock: a later caller finds the table
    // or the recorded failure instead, and waiters read the outcome from their own pointer.
    caches_->readings.erase(name);
    caches_->read_ended.notify_all();
    return *reading->outcome;
}

DataResult<Db2Table> GameData::load_table(std::string_view name) const {
    const Stopwatch stopwatch;
    // Read first, so that a missing definition is reported without touching the storage.
    VELDRA_TRY(const auto definition, load_definition(dbd_dir_ / fmt::format("{}.dbd", name)));

    // Only the storage path is lowercased; the definition keeps the given case. "CurvePoint" needs
    // `CurvePoint.dbd` and `dbfilesclient/curvepoint.db2`.
    const std::string path = fmt::format("dbfilesclient/{}.db2", ascii_lower(name));
    const auto file_id = storage->file_id_for_path(path);
    if (!file_id) return failure(DataError::NotInListfile{path});
    auto file = storage->try_read_file(*file_id, casc::Decoding::Lenient);
    if (!file) return failure(DataError::Storage{path, file.error()});
    auto opened = Db2Table::open(std::string(name), std::move(file->bytes), definition);
    if (!opened) return failure(DataError::Format{path, opened.error()});

    // Skipped sections are no failure: the table opens with the rows that could be read, and the
    // log tells why some may be absent.
    if (const auto skipped = opened->encrypted_sections_skipped(); skipped > 0)
        logger.warn("{}: {} encrypted section(s) skipped ({} BLTE blocks without key)", name, skipped, file->skipped);
    logger.info("{}: {} rows, layout {:08X} ({})", name, opened->row_count(), opened->layout_hash(),
                duration_text(stopwatch.elapsed(), 0));
    return *std::move(opened);
}

DataResult<Db2Row> GameData::required_row(std::string_view table_name, std::uint32_t id) const {
    VELDRA_TRY(const auto rows, table(table_name));
    if (const auto row = rows->find(id)) return *row;
    return no_row(table_name, id);
}

DataResult<std::span<const std::uint32_t>> GameData::model_files(std::uint32_t resource) const {
    return caches_->model_files.find(*this, resource, &Db2Row::id);
}

DataResult<std::span<const std::uint32_t>> GameData::texture_files(std::uint32_t resource) const {
    return caches_->texture_files.find(*this, resource, &Db2Row::id);
}

// Among equal values the first row wins, and a row without the column counts as 0. For values 2,
// 1, 1 the second row is returned.
std::optional<Db2Row> lowest_by(std::span<const Db2Row> rows, std::string_view column) {
    if (rows.empty()) return std::nullopt;
    return *std::ranges::min_element(rows, {}, [&](Db2Row row) { return row.integer(column).value_or(0); });
}

} // namespace veldra::data
