#include "veldra-engine/ecs/query_state.hpp"

#include "veldra-engine/ecs/world.hpp"
#include "veldra-engine/tasks/task.hpp"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veldra::ecs {
namespace {

std::uint32_t lowest_bit(std::uint64_t mask) {
    return static_cast<std::uint32_t>(std::countr_zero(mask));
}

#if defined(__SSE2__)
/// The candidates of a block that are asked one at a time before the rest are compared four slots at a time.
constexpr int candidates_one_by_one = 6;

/// Those of `candidates` whose tick is later than `since`. `ticks` holds a whole block, every tick of it written (a
/// page starts zeroed). The first few candidates are asked one at a time, which is all that most blocks have; a block
/// with more, as those of a common component that a system writes have in every frame, is compared four slots at a
/// time over the stretch from its next candidate to its last: a tick is later exactly when `since - tick` is negative,
/// since ticks count runs and stay far below 2^63.
std::uint64_t newer_than(const Tick* ticks, Tick since, std::uint64_t candidates) {
    std::uint64_t newer = 0;
    for (int asked = 0; asked < candidates_one_by_one; ++asked, candidates &= candidates - 1) {
        if (candidates == 0) return newer;
        const std::uint32_t slot = lowest_bit(candidates);
        newer |= std::uint64_t{ticks[slot] > since} << slot;
    }
    if (candidates == 0) return newer;
    static_assert(block_size % 4 == 0);
    const std::uint32_t end = block_size - static_cast<std::uint32_t>(std::countl_zero(candidates));
    const __m128i threshold = _mm_set1_epi64x(static_cast<long long>(since));
    std::uint64_t later = 0;
    for (std::uint32_t slot = lowest_bit(candidates) & ~3u; slot < end; slot += 4) {
        const __m128i first = _mm_sub_epi64(threshold, _mm_loadu_si128(reinterpret_cast<const __m128i*>(ticks + slot)));
        const __m128i second =
            _mm_sub_epi64(threshold, _mm_loadu_si128(reinterpret_cast<const __m128i*>(ticks + slot + 2)));
        // The sign of each difference is that of its upper half.
        const __m128 signs = _mm_shuffle_ps(_mm_castsi128_ps(first), _mm_castsi128_ps(second), _MM_SHUFFLE(3, 1, 3, 1));
        later |= static_cast<std::uint64_t>(_mm_movemask_ps(signs)) << slot;
    }
    return newer | (later & candidates);
}
#else
/// Those of `candidates` whose tick is later than `since`.
std::uint64_t newer_than(const Tick* ticks, Tick since, std::uint64_t candidates) {
    std::uint64_t newer = 0;
    for (; candidates != 0; candidates &= candidates - 1) {
        const std::uint32_t slot = lowest_bit(candidates);
        newer |= std::uint64_t{ticks[slot] > since} << slot;
    }
    return newer;
}
#endif

} // namespace

QueryState::QueryState(World& world, const TermSpec* terms, const RunTicks& ticks)
    : entities_(world.entities()), ticks_(ticks) {
    for (; terms->kind != TermKind::End; ++terms)
        add_term(world, *terms);
    if (required_.empty()) required_.push_back(&entities_.alive());
    for (const AnyFilter& filter : filters_) {
        if (filter.kind != TermKind::WithAny) change_filters_.push_back(&filter);
    }
    const auto decide = [&](const Pool* pool) {
        if (std::ranges::find(deciding_, pool) == deciding_.end()) deciding_.push_back(pool);
    };
    std::ranges::for_each(required_, decide);
    std::ranges::for_each(excluded_, decide);
    for (const AnyFilter& filter : filters_) {
        if (filter.kind == TermKind::WithAny) std::ranges::for_each(filter.pools, decide);
    }
    for (const Pool* pool : deciding_)
        deciding_slots_.push_back(pool->membership_slot());
    by_requirements_ = filters_.empty() && excluded_.empty();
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
        if (filter.kind == TermKind::WithAny) {
            passed |= pool->present(block);
        } else if (pool->newest_in(block) > ticks_.last_run) {
            // The membership comes from the pool's own list, so that a filter of changed values reads no page.
            const BlockStore store = pool->store(block);
            const Tick* ticks = filter.kind == TermKind::Added ? store.page->added : store.changed;
            passed |= newer_than(ticks, ticks_.last_run, mask & pool->present(block) & ~passed);
        }
    }
    return mask & passed;
}

std::uint64_t QueryState::narrow_by_membership(std::uint32_t block, std::uint64_t mask) const {
    for (const Pool* pool : required_)
        mask &= pool->present(block);
    for (const Pool* pool : excluded_)
        mask &= ~pool->present(block);
    for (const AnyFilter& filter : filters_) {
        if (filter.kind == TermKind::WithAny) mask = passing(filter, block, mask);
    }
    return mask;
}

std::uint64_t QueryState::narrow_by_changes(std::uint32_t block, std::uint64_t mask) const {
    for (const AnyFilter* filter : change_filters_) {
        if (mask == 0) break;
        mask = passing(*filter, block, mask);
    }
    return mask;
}

BlockMatch QueryState::scan_next(std::uint32_t block) const {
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

bool QueryState::is_kept_current() const {
    if (!kept_ready_) return false;
    const Memberships& memberships = entities_.memberships();
    if (memberships.changes == current_at_) return true;
    for (std::size_t index = 0; index < deciding_slots_.size(); ++index) {
        if (memberships.of_pool[deciding_slots_[index]] != kept_at_[index]) return false;
    }
    current_at_ = memberships.changes;
    return true;
}

void QueryState::keep_matches() const {
    kept_.clear();
    kept_at_.clear();
    for (const Pool* pool : deciding_)
        kept_at_.push_back(pool->membership());
    std::uint64_t candidates = ~std::uint64_t{0};
    for (std::uint32_t word = 0;; ++word, candidates = ~std::uint64_t{0}) {
        for (const Pool* pool : required_) {
            if (word >= pool->occupied_blocks().size()) {
                kept_ready_ = true;
                current_at_ = entities_.memberships().changes;
                return;
            }
            candidates &= pool->occupied_blocks()[word];
        }
        for (; candidates != 0; candidates &= candidates - 1) {
            const std::uint32_t candidate = word * block_size + lowest_bit(candidates);
            if (const std::uint64_t mask = narrow_by_membership(candidate, ~std::uint64_t{0}))
                kept_.push_back({candidate, mask});
        }
    }
}

void QueryState::refresh_kept() const {
    if (!kept_ready_) return keep_matches();
    changed_blocks_.clear();
    for (std::size_t index = 0; index < deciding_.size(); ++index) {
        if (deciding_[index]->membership() == kept_at_[index]) continue;
        const auto changed = deciding_[index]->blocks_changed_since(kept_at_[index]);
        // Past some point, matching every block anew is cheaper than sorting out which changed.
        if (!changed || changed_blocks_.size() + changed->size() > kept_.size() + block_size) return keep_matches();
        changed_blocks_.insert(changed_blocks_.end(), changed->begin(), changed->end());
        kept_at_[index] = deciding_[index]->membership();
    }
    std::ranges::sort(changed_blocks_);
    const auto repeats = std::ranges::unique(changed_blocks_);
    changed_blocks_.erase(repeats.begin(), repeats.end());
    for (const std::uint32_t block : changed_blocks_) {
        const std::uint64_t mask = narrow_by_membership(block, ~std::uint64_t{0});
        const auto at = std::ranges::lower_bound(kept_, block, {}, &BlockMatch::block);
        if (at != kept_.end() && at->block == block) {
            if (mask != 0) {
                at->mask = mask;
            } else {
                kept_.erase(at);
            }
        } else if (mask != 0) {
            kept_.insert(at, {block, mask});
        }
    }
    current_at_ = entities_.memberships().changes;
}

BlockMatch QueryState::find_next(std::uint32_t block) const {
    if (block == 0) {
        if (!may_match()) return {};
        if (!is_kept_current()) refresh_kept();
    } else if (!is_kept_current()) {
        // The pools changed while this query was being walked.
        return scan_next(block);
    }
    // The first kept block from `block` on: mostly the one after the last found.
    std::size_t next = next_kept_;
    const bool hinted = next <= kept_.size() && (next == 0 || kept_[next - 1].block < block) &&
                        (next == kept_.size() || kept_[next].block >= block);
    if (!hinted)
        next = static_cast<std::size_t>(std::ranges::lower_bound(kept_, block, {}, &BlockMatch::block) - kept_.begin());
    for (; next < kept_.size(); ++next) {
        const BlockMatch& kept = kept_[next];
        if (const std::uint64_t mask = narrow_by_changes(kept.block, kept.mask)) {
            next_kept_ = next + 1;
            return {kept.block, mask};
        }
    }
    next_kept_ = next;
    return {};
}

// Taken whole into its callers, as `admits` is: both lie on the path of every look-up of an entity.
[[gnu::always_inline]] inline void QueryState::touch(std::uint32_t block) const {
    for (Pool* pool : written_)
        pool->touch(block, ticks_.this_run);
}

BlockMatch QueryState::open_next(std::uint32_t block) const {
    const BlockMatch match = find_next(block);
    if (match.mask != 0) touch(match.block);
    return match;
}

[[gnu::always_inline]] inline bool QueryState::admits(Entity entity) const {
    // Every query asks one pool at least, which settles that the entity lives.
    if (!entities_.is_current(entity)) return false;
    // Most queries only ask for components and filter nothing: the pages alone decide. The rest goes through a call
    // of its own, so that this path, taken for every look-up of an entity, saves no registers.
    if (by_requirements_) {
        return std::ranges::all_of(required_, [&](const Pool* pool) { return pool->contains(entity.index); });
    }
    return passes_filters(entity.index);
}

[[gnu::noinline]] bool QueryState::passes_filters(std::uint32_t index) const {
    return narrow(index / block_size, block_bit(index)) != 0;
}

bool QueryState::matches(Entity entity) const {
    return admits(entity);
}

bool QueryState::open(Entity entity) const {
    if (!admits(entity)) return false;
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
