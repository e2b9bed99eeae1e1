#pragma once

#include "veldra-engine/assets/assets.hpp"

#include <memory>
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

    /// The entry of a living asset; it has no copy when it is new.
    Entry& operator[](AssetId id) {
        if (id.index >= entries_.size()) entries_.resize(id.index + 1);
        Entry& entry = entries_[id.index];
        if (entry.id != id) entry = {id};
        return entry;
    }

    /// Drops the copies of freed assets, and calls `visit` with every entry that keeps one.
    template <class Visit>
    void sweep(const AssetStore& assets, Visit visit) {
        for (Entry& entry : entries_) {
            if (!entry.copy) continue;
            if (assets.contains(entry.id)) {
                visit(entry);
            } else {
                entry = {};
            }
        }
    }

    void sweep(const AssetStore& assets) {
        sweep(assets, [](Entry&) {});
    }

private:
    std::vector<Entry> entries_;
};

} // namespace veldra::gpu
