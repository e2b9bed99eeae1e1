/*
 * Keeps assets of one type in reusable slots and notes what happens to them until `collect` hands
 * the notes over. Handles share one reference count per asset, and when it reaches zero the id is
 * only queued, under a lock. The value itself is destroyed in the next `collect`, so `entries_` is
 * never touched by a thread that drops a handle.
 */
#include "veldra-engine/assets/assets.hpp"

#include <algorithm>
#include <mutex>

namespace veldra {

/// The assets whose last handle has gone, on whichever thread. It outlives the store if a handle does.
struct AssetStore::Released {
    std::mutex mutex;
    std::vector<AssetId> ids;

    void add(AssetId id) {
        const std::scoped_lock lock(mutex);
        ids.push_back(id);
    }

    /// Sorted, so that the reuse of ids does not depend on which thread came first.
    std::vector<AssetId> take() {
        const std::scoped_lock lock(mutex);
        std::ranges::sort(ids);
        return std::exchange(ids, {});
    }
};

AssetStore::AssetStore() : released_(std::make_shared<Released>()) {}
AssetStore::AssetStore(AssetStore&& other) noexcept = default;
AssetStore::~AssetStore() = default;

std::shared_ptr<const AssetId> AssetStore::store(ecs::Box value) {
    // A new slot goes through the free list too, so both cases continue alike. Its generation
    // starts at 1, which keeps its id distinct from the empty one.
    if (free_.empty()) {
        free_.push_back(static_cast<std::uint32_t>(entries_.size()));
        entries_.emplace_back();
    }
    Entry& entry = entries_[free_.back()];
    const AssetId id{free_.back(), entry.generation};
    free_.pop_back();

    std::shared_ptr<const AssetId> handle(new AssetId(id), [released = released_](const AssetId* last) {
        released->add(*last);
        delete last;
    });
    // `handles` is weak, or the store would keep its own assets alive. `reported` starts true, so
    // an edit before the next `collect` adds no `Modified` to the `Added`.
    entry = {
        .value = std::move(value), .handles = handle, .revision = 1, .generation = id.generation, .reported = true};
    changes_.emplace_back(AssetChange::Added, id);
    return handle;
}

std::shared_ptr<const AssetId> AssetStore::share(AssetId id) const {
    // Null also when the last handle has gone but the asset is not yet collected, so a queued
    // asset cannot be revived.
    return contains(id) ? entries_[id.index].handles.lock() : nullptr;
}

void* AssetStore::modify(AssetId id) {
    if (!contains(id)) return nullptr;
    Entry& entry = entries_[id.index];
    ++entry.revision;
    ++edits_;
    if (!std::exchange(entry.reported, true)) changes_.emplace_back(AssetChange::Modified, id);
    return entry.value.get();
}

std::vector<AssetId> AssetStore::ids() const {
    std::vector<AssetId> ids;
    for (std::uint32_t index = 0; index < entries_.size(); ++index) {
        if (entries_[index].value.get()) ids.push_back({index, entries_[index].generation});
    }
    return ids;
}

std::vector<std::pair<AssetChange, AssetId>> AssetStore::collect() {
    for (const auto& [change, id] : changes_)
        entries_[id.index].reported = false;
    for (const AssetId id : released_->take()) {
        // Raising the generation makes old ids to this slot fail `find`, even once the slot is
        // used again.
        entries_[id.index] = {.value = {}, .handles = {}, .generation = id.generation + 1};
        free_.push_back(id.index);
        changes_.emplace_back(AssetChange::Removed, id);
        ++frees_;
    }
    return std::exchange(changes_, {});
}

} // namespace veldra
