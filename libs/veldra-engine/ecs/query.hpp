#pragma once

#include "veldra-engine/ecs/query_terms.hpp"

#include <bit>
#include <vector>

namespace veldra {

/// The entities that have certain components: `for (auto [buffs, unit] : racers)`.
///
/// Columns, bound in the order written: `T` (written; marked as changed when bound), `const T`, `T*` and `const T*`
/// (optional), `Entity`, `Has<T>`, `Ref<T>`, `Mut<T>`, and `std::optional` of the last two.
/// Filters, which bind nothing and may stand anywhere: `With`, `WithAny`, `Without`, `Changed`, `Added`.
///
/// A query is a cheap handle, passed by value. Its order is the same in every run of the program but is not
/// spawn order: where order decides, use `first` or `in_spawn_order`.
template <class... Terms>
class Query {
public:
    using Row = decltype(ecs::row_of((ecs::Columns<>{} + ... + typename ecs::Term<Terms>::Column{})));

    static constexpr ecs::TermSpec terms[] = {ecs::Term<Terms>::spec..., {}};
    static constexpr ecs::ParamSpec system_param{.kind = ecs::ParamKind::Query, .terms = terms};
    explicit Query(ecs::Slot slot) : state_(static_cast<const ecs::QueryState*>(slot.pointer)) {}

    struct End {};

    class Iterator {
    public:
        explicit Iterator(const Row& blank) : row_(blank) { enter(0); }

        Row operator*() const {
            Row row = row_;
            row.cell.slot = static_cast<std::uint32_t>(std::countr_zero(remaining_));
            return row;
        }
        void operator++() {
            remaining_ &= remaining_ - 1;
            if (remaining_ == 0) [[unlikely]] {
                enter(row_.cell.block + 1);
            }
        }
        bool operator!=(End) const { return remaining_ != 0; }

    private:
        void enter(std::uint32_t block) {
            const ecs::BlockMatch match = row_.cell.state->open_next(block);
            remaining_ = match.mask;
            row_.move_to_block(match.block);
        }

        Row row_;
        std::uint64_t remaining_ = 0;
    };

    Iterator begin() const { return Iterator(blank_row()); }
    End end() const { return {}; }

    /// One entity's columns, if it matches. For a query of one component this is a pointer to it; for one
    /// other column, an optional of it; for several, an optional row: `auto [unit, buffs] = *row;`.
    auto get(Entity entity) const {
        using Found = decltype(ecs::found(row_of(entity)));
        return state_->open(entity) ? ecs::found(row_of(entity)) : Found{};
    }

    /// A pointer to one of the query's components, or null if the entity does not match.
    template <class Component>
    auto get(Entity entity) const {
        using Found = decltype(ecs::maybe(row_of(entity).template column<Component>()));
        return state_->open(entity) ? ecs::maybe(row_of(entity).template column<Component>()) : Found{};
    }

    /// As `get`, for the only match: nothing when there are none or several.
    auto single() const { return get(state_->only()); }
    /// As `get`, for the match that was spawned first.
    auto first() const { return get(state_->oldest()); }

    bool contains(Entity entity) const { return state_->matches(entity); }
    bool empty() const { return state_->empty(); }
    std::size_t count() const { return state_->count(); }
    /// All matches, in spawn order.
    std::vector<Entity> entities() const { return state_->entities(); }
    /// Whether `first` was spawned before `second`, both of them alive.
    bool spawned_before(Entity first, Entity second) const { return state_->spawned_before(first, second); }

    /// All rows, oldest entity first. Sorts on every call.
    std::vector<Row> in_spawn_order() const {
        std::vector<Row> rows;
        for (const Entity entity : state_->entities()) {
            if (state_->open(entity)) rows.push_back(row_of(entity));
        }
        return rows;
    }

    /// Calls `visit(row)` for every match, on several threads, and returns when all are done.
    /// `visit` may write its own row and read what nobody writes; it must not use `Commands`.
    template <class Visit>
    void for_each_parallel(Visit visit) const {
        auto visit_block = [&](ecs::BlockMatch match) {
            Row row = blank_row();
            row.move_to_block(match.block);
            for (; match.mask != 0; match.mask &= match.mask - 1) {
                row.cell.slot = static_cast<std::uint32_t>(std::countr_zero(match.mask));
                visit(Row(row));
            }
        };
        state_->visit_in_parallel(
            [](void* context, ecs::BlockMatch match) { (*static_cast<decltype(visit_block)*>(context))(match); },
            &visit_block);
    }

private:
    Row blank_row() const { return {{state_, 0, 0, state_->ticks().this_run}, {}}; }

    Row row_of(Entity entity) const {
        Row row = blank_row();
        row.move_to_block(entity.index / ecs::block_size);
        row.cell.slot = entity.index % ecs::block_size;
        return row;
    }

    const ecs::QueryState* state_;
};

} // namespace veldra
