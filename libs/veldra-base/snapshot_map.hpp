#pragma once

#include "veldra-base/hash_map.hpp"

#include <array>
#include <cstddef>
#include <memory>

namespace veldra {

/// A hash map whose copies are snapshots: copying costs one reference, and a write while a copy lives duplicates only
/// the shard that holds the key. One thread may write a map while others read their own copies of it.
///
/// `ShardHasher` picks a key's shard. Keys that are written together should agree in it.
template <class Key, class Mapped, class ShardHasher = Hash<Key>>
class SnapshotMap {
public:
    /// Null when absent. Valid until the next write to this map.
    const Mapped* find(const Key& key) const {
        if (!shards_) return nullptr;
        const Shard* shard = (*shards_)[shard_of(key)].get();
        return shard ? find_value(*shard, key) : nullptr;
    }

    /// The key's value, which starts as a default one.
    Mapped& edit(const Key& key) { return own_shard(key)[key]; }

    void erase(const Key& key) {
        if (find(key)) own_shard(key).erase(key);
    }

private:
    static constexpr std::size_t shard_count = 256;
    using Shard = HashMap<Key, Mapped>;
    using Shards = std::array<std::shared_ptr<Shard>, shard_count>;

    static std::size_t shard_of(const Key& key) { return ShardHasher{}(key) % shard_count; }

    template <class T>
    static T& own(std::shared_ptr<T>& shared) {
        if (shared.use_count() != 1) {
            shared = shared ? std::make_shared<T>(*shared) : std::make_shared<T>();
        } else {
            // `use_count` orders nothing. Dropping a reference does: it puts the last reader's work before our write.
            std::shared_ptr<T>(shared).reset();
        }
        return *shared;
    }

    Shard& own_shard(const Key& key) { return own(own(shards_)[shard_of(key)]); }

    std::shared_ptr<Shards> shards_;
};

/// Keeps each square of 16 x 16 grid cells in one shard.
struct NeighbourhoodHash {
    template <class Cell>
    std::size_t operator()(Cell cell) const {
        return static_cast<std::size_t>((cell.x >> 4 & 15) << 4 | (cell.y >> 4 & 15));
    }
};

} // namespace veldra
