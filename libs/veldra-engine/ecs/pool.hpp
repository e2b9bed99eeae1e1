#pragma once

#include "veldra-engine/ecs/change.hpp"
#include "veldra-engine/ecs/component.hpp"
#include "veldra-engine/ecs/entity.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace veldra::ecs {

/// Entities are grouped by index into blocks, one bit of a word for each.
constexpr std::uint32_t block_size = 64;

constexpr std::uint64_t block_bit(std::uint32_t index) {
    return std::uint64_t{1} << index % block_size;
}

/// The membership of one component type in one block of entities, and when each of them gained it.
struct Page {
    /// Which entities of the block have the component.
    std::uint64_t present = 0;
    Tick added[block_size];
};

/// One block's share of a pool, all null while the block holds none of it.
struct BlockStore {
    Page* page = nullptr;
    /// When each value was last marked as changed.
    Tick* changed = nullptr;
    /// By slot. A tag takes no room, so all of a block's tags share one address.
    std::byte* values = nullptr;
};

/// What queries ask of a world's pools most often, kept together since each lies apart in memory: the membership of
/// each pool, and a count of the changes of all.
struct Memberships {
    std::vector<std::uint64_t> of_pool;
    /// While it stands still, so does every pool's membership.
    std::uint64_t changes = 0;
};

/// All components of one type, addressed by entity index. A value never moves while its entity has it,
/// and a query is a bitwise AND of the pools' pages.
class Pool {
public:
    /// `memberships` are those of the world's pools, this one's among them.
    Pool(const ComponentType& type, Memberships& memberships);
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    ~Pool();

    const ComponentType& type() const { return type_; }
    std::size_t size() const { return size_; }
    Tick newest() const { return newest_; }
    /// Rises whenever an entity gains or loses the component, so that what was matched against the pool can be kept.
    std::uint64_t membership() const { return log_start_ + changed_blocks_.size(); }
    /// Where `Memberships::of_pool` holds `membership`.
    std::uint32_t membership_slot() const { return membership_slot_; }
    /// The blocks in which entities gained or lost the component since `membership` was read, with repeats; nothing
    /// when they are too many to be remembered.
    std::optional<std::span<const std::uint32_t>> blocks_changed_since(std::uint64_t membership) const {
        if (membership < log_start_) return std::nullopt;
        return std::span(changed_blocks_).subspan(membership - log_start_);
    }

    /// Bounded by `present_`, which has an entry for each of `stores_`: its size takes no division to work out.
    BlockStore store(std::uint32_t block) const { return block < present_.size() ? stores_[block] : BlockStore{}; }
    Page* page(std::uint32_t block) const { return block < present_.size() ? stores_[block].page : nullptr; }
    std::uint64_t present(std::uint32_t block) const { return block < present_.size() ? present_[block] : 0; }
    bool contains(std::uint32_t index) const { return (present(index / block_size) & block_bit(index)) != 0; }
    /// One bit for each block that holds any value.
    const std::vector<std::uint64_t>& occupied_blocks() const { return occupied_; }

    /// The entity must have the component.
    void* value(std::uint32_t index) const {
        return stores_[index / block_size].values + index % block_size * type_.size;
    }

    /// No mark in the block's `changed` is newer, so change filters skip still blocks whole. Kept apart from the
    /// pages, which a filter then need not read.
    Tick newest_in(std::uint32_t block) const { return block < newest_by_block_.size() ? newest_by_block_[block] : 0; }
    /// Announces that values of this block may be marked with `tick`.
    void touch(std::uint32_t block, Tick tick) {
        if (!page(block)) return;
        if (newest_by_block_[block] < tick) newest_by_block_[block] = tick;
        if (newest_ < tick) newest_ = tick;
    }
    void mark_changed(std::uint32_t index, Tick tick);

    /// Makes room for a value, which the caller constructs.
    void* add(std::uint32_t index, Tick tick);
    void erase(std::uint32_t index);
    /// Gives back the memory of a page that holds nothing.
    void free_page(std::uint32_t block);

private:
    const ComponentType& type_;
    Memberships& memberships_;
    std::uint32_t membership_slot_;
    std::vector<BlockStore> stores_;
    /// Each page's `present`, side by side, for the look-ups of membership, which need nothing else of a page.
    std::vector<std::uint64_t> present_;
    std::vector<Tick> newest_by_block_;
    std::vector<std::uint64_t> occupied_;
    std::size_t size_ = 0;
    Tick newest_ = 0;
    /// The latest changes of membership; the first was change number `log_start_`.
    std::vector<std::uint32_t> changed_blocks_;
    std::uint64_t log_start_ = 0;

    /// Consecutive blocks keep their change marks side by side in one allocation, and their values likewise after
    /// them, so that a walk over many blocks reads each in one run of memory and touches few pages of it.
    std::uint32_t chunk_blocks_;
    std::vector<std::byte*> chunks_;

    void note_membership(std::uint32_t block);
    void open_block(std::uint32_t block);
    std::size_t chunk_bytes() const;
};

/// Which entities live, and in which order they were spawned.
class EntityTable {
public:
    EntityTable();

    Entity create();
    void destroy(Entity entity);

    bool contains(Entity entity) const { return is_current(entity) && alive_.contains(entity.index); }
    /// Whether no entity took the index after this one. A pool holds only living entities, so that this and its
    /// component in a pool tell that it lives.
    bool is_current(Entity entity) const {
        return entity.index < records_.size() && records_[entity.index].generation == entity.generation;
    }
    Entity at(std::uint32_t index) const { return {index, records_[index].generation}; }
    std::uint64_t spawn_number(std::uint32_t index) const { return records_[index].spawn_number; }
    const Pool& alive() const { return alive_; }
    const Memberships& memberships() const { return memberships_; }
    Memberships& memberships() { return memberships_; }

private:
    struct Record {
        std::uint32_t generation = 1;
        std::uint64_t spawn_number = 0;
    };

    std::vector<Record> records_;
    /// Before `alive_`, which counts into it until it is gone.
    Memberships memberships_;
    Pool alive_;
    /// No earlier block has a free index. Taking the lowest one keeps pages full.
    std::uint32_t first_open_block_ = 0;
    std::uint64_t spawned_ = 0;
};

} // namespace veldra::ecs
