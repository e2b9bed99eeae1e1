#pragma once

#include "veldra-engine/ecs/query_state.hpp"

#include <cstddef>
#include <optional>
#include <tuple>
#include <utility>

namespace veldra {

/// Query filter: has all of these.
template <class... Components>
struct With;
/// Query filter: has at least one of these.
template <class... Components>
struct WithAny;
/// Query filter: has none of these.
template <class... Components>
struct Without;
/// Query filter: at least one of these was inserted or marked since the system last ran.
template <class... Components>
struct Changed;
/// Query filter: at least one of these is new on the entity since the system last ran.
template <class... Components>
struct Added;
/// Query column: a `bool` that says whether the entity has the component.
template <class Component>
struct Has;

namespace ecs {

template <class... Components>
inline constexpr const ComponentType* type_list[] = {&component_type<Components>..., nullptr};

/// Where a row lies.
struct Cell {
    const QueryState* state;
    std::uint32_t block;
    std::uint32_t slot;
    Tick now;

    bool is_in(std::uint64_t present) const { return (present & block_bit(slot)) != 0; }
};

template <class T>
T* value_at(std::byte* values, std::uint32_t slot) {
    return reinterpret_cast<T*>(values) + (std::is_empty_v<T> && std::is_trivially_copyable_v<T> ? 0 : slot);
}

/// What a row keeps of a block for a column that is only read.
struct ReadStore {
    std::byte* values = nullptr;
};

/// What a row keeps of a block for a column that is written.
struct WriteStore {
    Tick* changed = nullptr;
    std::byte* values = nullptr;
};

/// What a row keeps of a block for a column that may be absent: which entities have it, then what the column keeps.
template <class Inner>
struct OptionalStore {
    std::uint64_t present = 0;
    Inner inner;
};

/// A column that reads nothing of the pool's block.
struct NoStore {};

template <class... Terms>
struct Columns {};

template <class... Left, class... Right>
Columns<Left..., Right...> operator+(Columns<Left...>, Columns<Right...>);

/// How one argument of a query is described (`spec`), whether it is a column, what a row keeps of each block for it
/// (`Store`, taken by `pick`: no more than the column reads, since rows are copied for every entity), and how it is
/// read (`fetch`).
template <class T>
struct Term {
    static_assert(!std::is_reference_v<T>, "write Query<T> or Query<const T>, without the &");
    using Column = Columns<T>;
    using Item = T&;
    using Store = WriteStore;
    static constexpr TermSpec spec{TermKind::Write, type_list<T>};
    static Store pick(const Pool& pool, std::uint32_t block) {
        const BlockStore store = pool.store(block);
        return {store.changed, store.values};
    }
    static T& fetch(const Store& store, const Cell& cell) {
        store.changed[cell.slot] = cell.now;
        return *value_at<T>(store.values, cell.slot);
    }
};

template <class T>
struct Term<const T> {
    using Column = Columns<const T>;
    using Item = const T&;
    using Store = ReadStore;
    static constexpr TermSpec spec{TermKind::Read, type_list<T>};
    static Store pick(const Pool& pool, std::uint32_t block) { return {pool.store(block).values}; }
    static const T& fetch(const Store& store, const Cell& cell) { return *value_at<T>(store.values, cell.slot); }
};

template <class T>
struct Term<T*> {
    using Column = Columns<T*>;
    using Item = T*;
    using Store = OptionalStore<typename Term<T>::Store>;
    static constexpr TermSpec spec{std::is_const_v<T> ? TermKind::OptionalRead : TermKind::OptionalWrite,
                                   Term<T>::spec.types};
    static Store pick(const Pool& pool, std::uint32_t block) {
        return {pool.present(block), Term<T>::pick(pool, block)};
    }
    static T* fetch(const Store& store, const Cell& cell) {
        return cell.is_in(store.present) ? &Term<T>::fetch(store.inner, cell) : nullptr;
    }
};

template <>
struct Term<Entity> {
    using Column = Columns<Entity>;
    using Item = Entity;
    using Store = NoStore;
    static constexpr TermSpec spec{TermKind::Entity, type_list<>};
    static Store pick(const Pool&, std::uint32_t) { return {}; }
    static Entity fetch(const Store&, const Cell& cell) {
        return cell.state->entity_at(cell.block * block_size + cell.slot);
    }
};

template <class T>
struct Term<Has<T>> {
    using Column = Columns<Has<T>>;
    using Item = bool;
    using Store = OptionalStore<NoStore>;
    static constexpr TermSpec spec{TermKind::OptionalRead, type_list<T>};
    static Store pick(const Pool& pool, std::uint32_t block) { return {pool.present(block), {}}; }
    static bool fetch(const Store& store, const Cell& cell) { return cell.is_in(store.present); }
};

template <class Wrapper, class T, TermKind kind>
struct TrackedTerm {
    using Column = Columns<Wrapper>;
    using Item = Wrapper;
    using Store = BlockStore;
    static constexpr TermSpec spec{kind, type_list<T>};
    static Store pick(const Pool& pool, std::uint32_t block) { return pool.store(block); }
    static Wrapper fetch(const Store& store, const Cell& cell) {
        return Wrapper(TrackedValue{value_at<T>(store.values, cell.slot), &store.changed[cell.slot],
                                    store.page->added[cell.slot], cell.state->ticks()});
    }
};

template <class T>
struct Term<Ref<T>> : TrackedTerm<Ref<T>, T, TermKind::Read> {};
template <class T>
struct Term<Mut<T>> : TrackedTerm<Mut<T>, T, TermKind::Write> {};

template <class Wrapper>
struct Term<std::optional<Wrapper>> {
    static_assert(!std::is_reference_v<typename Term<Wrapper>::Item>, "an optional column is T* or const T*");
    using Column = Columns<std::optional<Wrapper>>;
    using Item = std::optional<Wrapper>;
    using Store = OptionalStore<typename Term<Wrapper>::Store>;
    static constexpr TermSpec spec{Term<Wrapper>::spec.kind == TermKind::Read ? TermKind::OptionalRead
                                                                              : TermKind::OptionalWrite,
                                   Term<Wrapper>::spec.types};
    static Store pick(const Pool& pool, std::uint32_t block) {
        return {pool.present(block), Term<Wrapper>::pick(pool, block)};
    }
    static Item fetch(const Store& store, const Cell& cell) {
        return cell.is_in(store.present) ? Item(Term<Wrapper>::fetch(store.inner, cell)) : std::nullopt;
    }
};

template <TermKind kind, class... Components>
struct FilterTerm {
    using Column = Columns<>;
    static constexpr TermSpec spec{kind, type_list<Components...>};
};

template <class... Components>
struct Term<With<Components...>> : FilterTerm<TermKind::With, Components...> {};
template <class... Components>
struct Term<WithAny<Components...>> : FilterTerm<TermKind::WithAny, Components...> {};
template <class... Components>
struct Term<Without<Components...>> : FilterTerm<TermKind::Without, Components...> {};
template <class... Components>
struct Term<Changed<Components...>> : FilterTerm<TermKind::Changed, Components...> {};
template <class... Components>
struct Term<Added<Components...>> : FilterTerm<TermKind::Added, Components...> {};

template <std::size_t index, class First, class... Rest>
struct Nth : Nth<index - 1, Rest...> {};
template <class First, class... Rest>
struct Nth<0, First, Rest...> {
    using Type = First;
};

/// The columns of one entity, to be taken apart by a structured binding.
template <class... Terms>
struct Row {
    Cell cell;
    std::tuple<typename Term<Terms>::Store...> stores;

    void move_to_block(std::uint32_t block) {
        cell.block = block;
        [&]<std::size_t... columns>(std::index_sequence<columns...>) {
            ((std::get<columns>(stores) = Term<Terms>::pick(cell.state->column(columns), block)), ...);
        }(std::index_sequence_for<Terms...>{});
    }

    template <std::size_t column>
    decltype(auto) get() const {
        return Term<typename Nth<column, Terms...>::Type>::fetch(std::get<column>(stores), cell);
    }

    /// The column of component `T`, whether the query names it `T` or `const T`.
    template <class T>
    decltype(auto) column() const {
        constexpr std::size_t index = [] {
            constexpr bool named[] = {std::is_same_v<const T, const Terms>..., true};
            std::size_t found = 0;
            while (!named[found])
                ++found;
            return found;
        }();
        static_assert(index < sizeof...(Terms), "the query has no such column");
        return get<index>();
    }
};

template <class... Terms>
Row<Terms...> row_of(Columns<Terms...>);

/// Turns a column into something that can be absent: a reference into a pointer, a value into an optional.
template <class T>
T* maybe(T& item) {
    return &item;
}
template <class T>
T* maybe(T*&& item) {
    return item;
}
template <class T>
    requires(!std::is_reference_v<T> && !std::is_pointer_v<T>)
std::optional<T> maybe(T&& item) {
    return item;
}

template <class Only>
auto found(const Row<Only>& row) {
    return maybe(row.template get<0>());
}
template <class... Terms>
std::optional<Row<Terms...>> found(const Row<Terms...>& row) {
    return row;
}

} // namespace ecs
} // namespace veldra

template <class... Terms>
struct std::tuple_size<veldra::ecs::Row<Terms...>> : std::integral_constant<std::size_t, sizeof...(Terms)> {};

template <std::size_t column, class... Terms>
struct std::tuple_element<column, veldra::ecs::Row<Terms...>> {
    using type = typename veldra::ecs::Term<typename veldra::ecs::Nth<column, Terms...>::Type>::Item;
};
