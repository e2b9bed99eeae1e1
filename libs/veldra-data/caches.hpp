#pragma once

#include "veldra-base/clock.hpp"
#include "veldra-base/hash_map.hpp"
#include "veldra-base/try.hpp"
#include "veldra-data/game_data.hpp"
#include "veldra-formats/db2/table.hpp"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <span>
#include <string>
#include <vector>

// What `GameData` remembers between calls. For the library's own sources.

namespace veldra::data {

using formats::Db2Row;
using formats::Db2Table;

/// The rows of one table, each reduced to a `Value` and grouped by a column. It is built when first asked for and
/// never changes afterwards. Safe from any thread: of two that build it at once, the first to finish wins.
template <typename Value>
class ColumnIndex {
public:
    ColumnIndex(std::string_view table, std::string_view column) : table_(table), column_(column) {}
    ~ColumnIndex() { delete groups_.load(); }

    /// The values of the rows whose column holds `key`, in table order. `read` turns a row into its value.
    /// When the table cannot be opened, the next call tries again.
    template <typename Read>
    DataResult<std::span<const Value>> find(const GameData& data, std::uint32_t key, Read read) {
        if (!groups_.load()) {
            VELDRA_TRY(const auto table, data.table(table_));
            auto built = std::make_unique<Groups>();
            for (const Db2Row row : table->rows())
                (*built)[row.u32_or(column_, 0)].push_back(std::invoke(read, row));
            const Groups* empty = nullptr;
            if (groups_.compare_exchange_strong(empty, built.get())) (void)built.release();
        }
        const std::vector<Value>* group = find_value(*groups_.load(), key);
        return group ? std::span(*group) : std::span<const Value>();
    }

private:
    using Groups = HashMap<std::uint32_t, std::vector<Value>>;

    std::string_view table_;
    std::string_view column_;
    std::atomic<const Groups*> groups_ = nullptr;
};

/// One effect of a customization choice. A reference of 0 is none.
struct CustomizationElement {
    /// The element counts only when this other choice is chosen too.
    std::uint32_t related_choice = 0;
    std::uint32_t geoset = 0;
    std::uint32_t material = 0;
    std::uint32_t skinned_model = 0;
};

struct GameData::Caches {
    struct Failure {
        Instant time;
        DataError::Other error;
    };

    /// The outcome of a table's one read, for the threads that asked while it was under way.
    struct Reading {
        std::optional<DataResult<std::shared_ptr<const Db2Table>>> outcome;
    };

    /// Guards the maps. Never held while a table is read.
    std::mutex mutex;
    /// Entries are never removed or replaced, so rows may point into a table without holding it.
    HashMap<std::string, std::shared_ptr<const Db2Table>> tables;
    HashMap<std::string, Failure> failures;
    /// The tables being read now. Whoever asks for one of them waits for that read instead of starting another.
    HashMap<std::string, std::shared_ptr<Reading>> readings;
    /// Told whenever a read has ended.
    std::condition_variable read_ended;

    ColumnIndex<std::uint32_t> model_files{"ModelFileData", "ModelResourcesID"};
    ColumnIndex<std::uint32_t> texture_files{"TextureFileData", "MaterialResourcesID"};
    ColumnIndex<CreatureGeosets::value_type> creature_geosets{"CreatureDisplayInfoGeosetData", "CreatureDisplayInfoID"};
    ColumnIndex<CustomizationElement> customization_elements{"ChrCustomizationElement", "ChrCustomizationChoiceID"};
    ColumnIndex<SoundKitFile> sound_entries{"SoundKitEntry", "SoundKitID"};
};

/// The first of the rows with the lowest value in `column`, where a missing value counts as 0.
std::optional<Db2Row> lowest_by(std::span<const Db2Row> rows, std::string_view column);

} // namespace veldra::data
