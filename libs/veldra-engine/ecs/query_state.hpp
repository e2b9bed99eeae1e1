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

    /// Calls `visit` for every block with a match, on several threads.
    void visit_in_parallel(void (*visit)(void* context, BlockMatch match), void* context) const;

    Page* page(std::size_t column, std::uint32_t block) const { return columns_[column]->page(block); }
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
    std::uint64_t narrow(std::uint32_t block, std::uint64_t mask) const;
    std::uint64_t passing(const AnyFilter& filter, std::uint32_t block, std::uint64_t mask) const;
    void touch(std::uint32_t block) const;
    template <class Visit>
    void for_each_index(Visit visit) const;

    const EntityTable& entities_;
    const RunTicks& ticks_;
    std::vector<const Pool*> columns_;
    std::vector<const Pool*> required_;
    std::vector<const Pool*> excluded_;
    std::vector<Pool*> written_;
    std::vector<AnyFilter> filters_;
};

} // namespace veldra::ecs
