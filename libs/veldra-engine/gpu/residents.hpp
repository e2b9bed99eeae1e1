#pragma once

#include "veldra-engine/assets/assets.hpp"

#include <memory>
#include <utility>
#include <vector>

namespace veldra::gpu {

/// The device's copies of the assets of one type, by asset id. A copy never moves in memory.
template <class Copy>
class Residents {
public:
    struct Entry {
        AssetId id;
        /// That of the asset when it was last copied.
        std::uint64_t revision = 0;
        std::unique_ptr<Copy> copy;
    };

    /// The entry of a living asset; it has no copy when it is new. `drop` sees the entry of a freed asset whose place
    /// the new one takes, if that keeps a copy, before the copy goes.
    template <class Drop>
    Entry& at(AssetId id, Drop drop) {
        if (id.index >= entries_.size()) entries_.resize(id.index + 1);
        Entry& entry = entries_[id.index];
        if (entry.id != id) {
            if (entry.copy) drop(std::as_const(entry));
            entry = {id};
        }
        return entry;
    }

    Entry& operator[](AssetId id) {
        return at(id, [](const Entry&) {});
    }

    /// Drops the copies of freed assets, each seen by `drop` before it goes, and calls `visit` with every entry that
    /// keeps one.
    template <class Visit, class Drop>
    void sweep(const AssetStore& assets, Visit visit, Drop drop) {
        for (Entry& entry : entries_) {
            if (!entry.copy) continue;
            if (assets.contains(entry.id)) {
                visit(entry);
            } else {
                drop(std::as_const(entry));
                entry = {};
            }
        }
    }

    template <class Visit>
    void sweep(const AssetStore& assets, Visit visit) {
        sweep(assets, visit, [](const Entry&) {});
    }

    /// Drops the copies of freed assets. An entry is only made for a living asset, so while the store has freed
    /// nothing since the last sweep there is nothing to drop, and the walk over every entry is skipped.
    void sweep(const AssetStore& assets) {
        if (swept_ && swept_frees_ == assets.frees()) return;
        sweep(assets, [](Entry&) {});
        swept_ = true;
        swept_frees_ = assets.frees();
    }

private:
    std::vector<Entry> entries_;
    /// The store's count of frees at the last sweep of `sweep(assets)`.
    bool swept_ = false;
    std::uint64_t swept_frees_ = 0;
};

} // namespace veldra::gpu
