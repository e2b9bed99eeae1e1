#pragma once

#include "veldra-engine/ecs/pool.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace veldra {
class World;
}

namespace veldra::ecs {

enum class TermKind : std::uint8_t {
    End,
    Entity,
    Read,
    Write,
    OptionalRead,
    OptionalWrite,
    With,
    WithAny,
    Without,
    Changed,
    Added,
};

/// One argument of a `Query`.
struct TermSpec {
    TermKind kind = TermKind::End;
    /// Ends with null.
    const ComponentType* const* types = nullptr;
};

/// The matching entities of one block.
struct BlockMatch {
    std::uint32_t block = 0;
    /// Zero when no block is left.
    std::uint64_t mask = 0;
};

/// The part of a query that does not depend on its C++ types.
class QueryState {
public:
    QueryState(World& world, const TermSpec* terms, const RunTicks& ticks);

    /// The first block from `block` on that has a match, readied for writing.
    BlockMatch open_next(std::uint32_t block) const;
    /// Whether the entity matches; if so its block is readied for writing.
    bool open(Entity entity) const;
    bool matches(Entity entity) const;

    bool empty() const;
    std::size_t count() const;
    /// The only match, or no entity.
    Entity only() const;
    /// The match that was spawned first, or no entity.
    Entity oldest() const;
    /// All matches in spawn order.
    std::vector<Entity> entities() const;
    bool spawned_before(Entity first, Entity second) const {
        return entities_.spawn_number(first.index) < entities_.spawn_number(second.index);
    }

    /// Calls `visit` for every block with a match, on several threads.
    void visit_in_parallel(void (*visit)(void* context, BlockMatch match), void* context) const;

    const Pool& column(std::size_t column) const { return *columns_[column]; }
    Entity entity_at(std::uint32_t index) const { return entities_.at(index); }
    const RunTicks& ticks() const { return ticks_; }

private:
    /// Passes the entities for which any of the pools does.
    struct AnyFilter {
        TermKind kind;
        std::vector<const Pool*> pools;
    };

    void add_term(World& world, const TermSpec& term);
    bool may_match() const;
    BlockMatch find_next(std::uint32_t block) const;
    /// `find_next` by the pools' pages alone.
    BlockMatch scan_next(std::uint32_t block) const;
    bool is_kept_current() const;
    void keep_matches() const;
    /// Brings `kept_` up to date, by the blocks that changed where few did.
    void refresh_kept() const;
    /// What membership of the pools allows.
    std::uint64_t narrow_by_membership(std::uint32_t block, std::uint64_t mask) const;
    /// What the change filters allow.
    std::uint64_t narrow_by_changes(std::uint32_t block, std::uint64_t mask) const;
    std::uint64_t narrow(std::uint32_t block, std::uint64_t mask) const {
        return narrow_by_changes(block, narrow_by_membership(block, mask));
    }
    std::uint64_t passing(const AnyFilter& filter, std::uint32_t block, std::uint64_t mask) const;
    /// `matches`, taken whole into `open` as well: every look-up of an entity asks one of them.
    bool admits(Entity entity) const;
    /// `matches` for a query that filters, apart from its fast path.
    bool passes_filters(std::uint32_t index) const;
    void touch(std::uint32_t block) const;
    template <class Visit>
    void for_each_index(Visit visit) const;

    const EntityTable& entities_;
    const RunTicks& ticks_;
    std::vector<const Pool*> columns_;
    std::vector<const Pool*> required_;
    std::vector<const Pool*> excluded_;
    /// Whether only `required_` decides a match, as for most queries.
    bool by_requirements_ = true;
    std::vector<Pool*> written_;
    std::vector<AnyFilter> filters_;
    /// Those of `filters_` that look at changes.
    std::vector<const AnyFilter*> change_filters_;
    /// The pools whose membership decides a match, each once.
    std::vector<const Pool*> deciding_;
    /// Where the world's `Memberships` hold theirs.
    std::vector<std::uint32_t> deciding_slots_;

    /// The blocks that match by membership, in order, with their matches; kept between runs, since most frames
    /// spawn and despawn little, and made anew when an iteration begins after a deciding pool has changed. Only the
    /// thread that runs the query's system iterates it.
    mutable std::vector<BlockMatch> kept_;
    /// The membership of each of `deciding_` when `kept_` was made.
    mutable std::vector<std::uint64_t> kept_at_;
    /// The world's count of membership changes when `kept_` was last found current: while the count stays, so does it.
    mutable std::uint64_t current_at_ = 0;
    /// Where in `kept_` the block after the last one found lies, most likely: a walk asks for each next block in turn.
    mutable std::size_t next_kept_ = 0;
    mutable bool kept_ready_ = false;
    mutable std::vector<std::uint32_t> changed_blocks_;
};

} // namespace veldra::ecs
