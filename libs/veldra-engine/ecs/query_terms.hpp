#pragma once

#include "veldra-engine/ecs/query_state.hpp"

#include <cstddef>
#include <optional>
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

    bool is_in(const Page* page) const { return page && (page->present & block_bit(slot)) != 0; }
};

template <class T>
T* value_at(const BlockStore& store, std::uint32_t slot) {
    return reinterpret_cast<T*>(store.values) + (std::is_empty_v<T> && std::is_trivially_copyable_v<T> ? 0 : slot);
}

template <class... Terms>
struct Columns {};

template <class... Left, class... Right>
Columns<Left..., Right...> operator+(Columns<Left...>, Columns<Right...>);

/// How one argument of a query is described (`spec`), whether it is a column, and how it is read (`fetch`).
template <class T>
struct Term {
    static_assert(!std::is_reference_v<T>, "write Query<T> or Query<const T>, without the &");
    using Column = Columns<T>;
    using Item = T&;
    static constexpr TermSpec spec{TermKind::Write, type_list<T>};
    static T& fetch(const BlockStore& store, const Cell& cell) {
        store.changed[cell.slot] = cell.now;
        return *value_at<T>(store, cell.slot);
    }
};

template <class T>
struct Term<const T> {
    using Column = Columns<const T>;
    using Item = const T&;
    static constexpr TermSpec spec{TermKind::Read, type_list<T>};
    static const T& fetch(const BlockStore& store, const Cell& cell) { return *value_at<T>(store, cell.slot); }
};

template <class T>
struct Term<T*> {
    using Column = Columns<T*>;
    using Item = T*;
    static constexpr TermSpec spec{std::is_const_v<T> ? TermKind::OptionalRead : TermKind::OptionalWrite,
                                   Term<T>::spec.types};
    static T* fetch(const BlockStore& store, const Cell& cell) {
        return cell.is_in(store.page) ? &Term<T>::fetch(store, cell) : nullptr;
    }
};

template <>
struct Term<Entity> {
    using Column = Columns<Entity>;
    using Item = Entity;
    static constexpr TermSpec spec{TermKind::Entity, type_list<>};
    static Entity fetch(const BlockStore&, const Cell& cell) {
        return cell.state->entity_at(cell.block * block_size + cell.slot);
    }
};

template <class T>
struct Term<Has<T>> {
    using Column = Columns<Has<T>>;
    using Item = bool;
    static constexpr TermSpec spec{TermKind::OptionalRead, type_list<T>};
    static bool fetch(const BlockStore& store, const Cell& cell) { return cell.is_in(store.page); }
};

template <class Wrapper, class T, TermKind kind>
struct TrackedTerm {
    using Column = Columns<Wrapper>;
    using Item = Wrapper;
    static constexpr TermSpec spec{kind, type_list<T>};
    static Wrapper fetch(const BlockStore& store, const Cell& cell) {
        return Wrapper(TrackedValue{value_at<T>(store, cell.slot), &store.changed[cell.slot],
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
    static constexpr TermSpec spec{Term<Wrapper>::spec.kind == TermKind::Read ? TermKind::OptionalRead
                                                                              : TermKind::OptionalWrite,
                                   Term<Wrapper>::spec.types};
    static Item fetch(const BlockStore& store, const Cell& cell) {
        return cell.is_in(store.page) ? Item(Term<Wrapper>::fetch(store, cell)) : std::nullopt;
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
    BlockStore stores[sizeof...(Terms) + 1];

    void move_to_block(std::uint32_t block) {
        cell.block = block;
#pragma GCC unroll 16
        for (std::size_t column = 0; column != sizeof...(Terms); ++column) {
            stores[column] = cell.state->store(column, block);
        }
    }

    template <std::size_t column>
    decltype(auto) get() const {
        return Term<typename Nth<column, Terms...>::Type>::fetch(stores[column], cell);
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
