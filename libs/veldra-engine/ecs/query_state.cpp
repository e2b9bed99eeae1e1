#include "veldra-engine/ecs/query_state.hpp"

#include "veldra-engine/ecs/world.hpp"
#include "veldra-engine/tasks/task.hpp"

#include <algorithm>
#include <bit>

namespace veldra::ecs {
namespace {

std::uint32_t lowest_bit(std::uint64_t mask) {
    return static_cast<std::uint32_t>(std::countr_zero(mask));
}

/// Those of `candidates` whose tick is later than `since`.
std::uint64_t newer_than(const Tick* ticks, Tick since, std::uint64_t candidates) {
    std::uint64_t newer = 0;
    for (; candidates != 0; candidates &= candidates - 1) {
        const std::uint32_t slot = lowest_bit(candidates);
        newer |= std::uint64_t{ticks[slot] > since} << slot;
    }
    return newer;
}

} // namespace

QueryState::QueryState(World& world, const TermSpec* terms, const RunTicks& ticks)
    : entities_(world.entities()), ticks_(ticks) {
    for (; terms->kind != TermKind::End; ++terms)
        add_term(world, *terms);
    if (required_.empty()) required_.push_back(&entities_.alive());
}

void QueryState::add_term(World& world, const TermSpec& term) {
    std::vector<const Pool*> pools;
    for (const ComponentType* const* type = term.types; *type; ++type)
        pools.push_back(&world.pool(**type));
    const auto append_to = [&](std::vector<const Pool*>& list) { list.insert(list.end(), pools.begin(), pools.end()); };

    switch (term.kind) {
    case TermKind::End: break;
    case TermKind::Entity: columns_.push_back(&entities_.alive()); break;
    case TermKind::Read:
    case TermKind::Write: append_to(required_); [[fallthrough]];
    case TermKind::OptionalRead:
    case TermKind::OptionalWrite: append_to(columns_); break;
    case TermKind::With: append_to(required_); break;
    case TermKind::Without: append_to(excluded_); break;
    case TermKind::WithAny:
    case TermKind::Changed:
    case TermKind::Added: filters_.push_back({term.kind, pools}); break;
    }
    if (term.kind == TermKind::Write || term.kind == TermKind::OptionalWrite) {
        written_.push_back(&world.pool(**term.types));
    }
}

bool QueryState::may_match() const {
    return std::ranges::all_of(filters_, [&](const AnyFilter& filter) {
        return std::ranges::any_of(filter.pools, [&](const Pool* pool) {
            return pool->size() != 0 && (filter.kind == TermKind::WithAny || pool->newest() > ticks_.last_run);
        });
    });
}

std::uint64_t QueryState::passing(const AnyFilter& filter, std::uint32_t block, std::uint64_t mask) const {
    std::uint64_t passed = 0;
    for (const Pool* pool : filter.pools) {
        const Page* page = pool->page(block);
        if (!page) continue;
        if (filter.kind == TermKind::WithAny) {
            passed |= page->present;
        } else if (page->newest > ticks_.last_run) {
            const Tick* ticks = filter.kind == TermKind::Added ? page->added : page->changed;
            passed |= newer_than(ticks, ticks_.last_run, mask & page->present & ~passed);
        }
    }
    return mask & passed;
}

std::uint64_t QueryState::narrow(std::uint32_t block, std::uint64_t mask) const {
    for (const Pool* pool : required_)
        mask &= pool->present(block);
    for (const Pool* pool : excluded_)
        mask &= ~pool->present(block);
    for (const AnyFilter& filter : filters_)
        mask = passing(filter, block, mask);
    return mask;
}

BlockMatch QueryState::find_next(std::uint32_t block) const {
    if (block == 0 && !may_match()) return {};
    std::uint64_t candidates = ~std::uint64_t{0} << block % block_size;
    for (std::uint32_t word = block / block_size;; ++word, candidates = ~std::uint64_t{0}) {
        for (const Pool* pool : required_) {
            if (word >= pool->occupied_blocks().size()) return {};
            candidates &= pool->occupied_blocks()[word];
        }
        for (; candidates != 0; candidates &= candidates - 1) {
            const std::uint32_t candidate = word * block_size + lowest_bit(candidates);
            if (const std::uint64_t mask = narrow(candidate, ~std::uint64_t{0})) return {candidate, mask};
        }
    }
}

void QueryState::touch(std::uint32_t block) const {
    for (Pool* pool : written_) {
        if (Page* page = pool->page(block)) pool->touch(*page, ticks_.this_run);
    }
}

BlockMatch QueryState::open_next(std::uint32_t block) const {
    const BlockMatch match = find_next(block);
    if (match.mask != 0) touch(match.block);
    return match;
}

bool QueryState::matches(Entity entity) const {
    return entities_.contains(entity) && narrow(entity.index / block_size, block_bit(entity.index)) != 0;
}

bool QueryState::open(Entity entity) const {
    if (!matches(entity)) return false;
    touch(entity.index / block_size);
    return true;
}

template <class Visit>
void QueryState::for_each_index(Visit visit) const {
    for (BlockMatch match = find_next(0); match.mask != 0; match = find_next(match.block + 1)) {
        for (std::uint64_t left = match.mask; left != 0; left &= left - 1) {
            visit(match.block * block_size + lowest_bit(left));
        }
    }
}

bool QueryState::empty() const {
    return find_next(0).mask == 0;
}

std::size_t QueryState::count() const {
    std::size_t count = 0;
    for_each_index([&](std::uint32_t) { ++count; });
    return count;
}

Entity QueryState::only() const {
    const BlockMatch match = find_next(0);
    if (!std::has_single_bit(match.mask) || find_next(match.block + 1).mask != 0) return {};
    return entities_.at(match.block * block_size + lowest_bit(match.mask));
}

Entity QueryState::oldest() const {
    Entity oldest;
    for_each_index([&](std::uint32_t index) {
        if (!oldest || entities_.spawn_number(index) < entities_.spawn_number(oldest.index)) {
            oldest = entities_.at(index);
        }
    });
    return oldest;
}

std::vector<Entity> QueryState::entities() const {
    std::vector<Entity> found;
    for_each_index([&](std::uint32_t index) { found.push_back(entities_.at(index)); });
    std::ranges::sort(found, {}, [&](Entity entity) { return entities_.spawn_number(entity.index); });
    return found;
}

void QueryState::visit_in_parallel(void (*visit)(void* context, BlockMatch match), void* context) const {
    std::vector<BlockMatch> matches;
    for (BlockMatch match = open_next(0); match.mask != 0; match = open_next(match.block + 1))
        matches.push_back(match);
    parallel_for(matches.size(), [&](std::size_t index) { visit(context, matches[index]); });
}

} // namespace veldra::ecs
