/*
 * Stores the components of one type in blocks of 64 entity indexes, with a bit for each entity
 * that has one. Adding sets the bit in the page and its copy in `present_`, logs the block and
 * stamps the value; erasing clears the bits but keeps the page until `free_page`. Neighbouring
 * blocks share a chunk of memory, freed with its last page. The entity table uses a pool without
 * values to tell which indexes live, and generations to tell old handles from new.
 */
#include "veldra-engine/ecs/pool.hpp"

#include <algorithm>
#include <bit>
#include <limits>
#include <new>

namespace veldra::ecs {
namespace {

constexpr ComponentType existence{&type_key<Entity>, 0, 1, nullptr, nullptr, nullptr};
/// Changes of membership that a pool remembers. A query that falls further behind matches anew.
constexpr std::size_t remembered_membership_changes = 4096;

/// About the most memory that a chunk of blocks takes. Larger chunks change little for a walk, and cost more where a
/// component is rare and spread over many blocks.
constexpr std::size_t chunk_target_bytes = 16 * 1024;
constexpr std::uint32_t most_chunk_blocks = 16;
constexpr std::size_t marks_size = block_size * sizeof(Tick);
static_assert(marks_size % max_component_alignment == 0, "the values after the marks must keep their alignment");

// Rounds down to a power of two, so 13 fitting blocks become 8. Values of 1024 bytes need over 64
// KiB a block, so none fits and the clamp gives 1.
std::uint32_t chunk_blocks_for(const ComponentType& type) {
    const std::size_t fitting = chunk_target_bytes / (marks_size + block_size * type.size);
    return static_cast<std::uint32_t>(std::bit_floor(std::clamp<std::size_t>(fitting, 1, most_chunk_blocks)));
}

/// A plain allocation is aligned enough for most components, and lies closer to the one before it than an aligned one.
bool needs_aligned_allocation(const ComponentType& type) {
    return type.alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__;
}

} // namespace

Pool::Pool(const ComponentType& type, Memberships& memberships)
    : type_(type),
      memberships_(memberships),
      membership_slot_(static_cast<std::uint32_t>(memberships.of_pool.size())),
      chunk_blocks_(chunk_blocks_for(type)) {
    memberships.of_pool.push_back(membership());
}

Pool::~Pool() {
    for (std::uint32_t block = 0; block < stores_.size(); ++block) {
        // Erases the lowest present slot until the word is zero, so that values are destroyed
        // before their chunk goes.
        while (const std::uint64_t left = present(block)) {
            erase(block * block_size + static_cast<std::uint32_t>(std::countr_zero(left)));
        }
        free_page(block);
    }
}

void Pool::mark_changed(std::uint32_t index, Tick tick) {
    stores_[index / block_size].changed[index % block_size] = tick;
    touch(index / block_size, tick);
}

// The entity must not have the component yet, or `size_` counts it twice. Index 200 falls in block
// 3, slot 8, and sets bit 3 in the first word of `occupied_`.
void* Pool::add(std::uint32_t index, Tick tick) {
    const std::uint32_t block = index / block_size;
    if (block >= stores_.size()) {
        stores_.resize(block + 1);
        present_.resize(block + 1);
        newest_by_block_.resize(block + 1);
        occupied_.resize(block / block_size + 1);
        chunks_.resize(block / chunk_blocks_ + 1);
    }
    if (!stores_[block].page) open_block(block);
    Page* page = stores_[block].page;

    page->present |= block_bit(index);
    present_[block] = page->present;
    page->added[index % block_size] = tick;
    occupied_[block / block_size] |= block_bit(block);
    ++size_;
    note_membership(block);
    mark_changed(index, tick);
    return value(index);
}

void Pool::erase(std::uint32_t index) {
    const std::uint32_t block = index / block_size;
    if (type_.destroy) type_.destroy(value(index));
    Page& page = *stores_[block].page;
    page.present &= ~block_bit(index);
    present_[block] = page.present;
    if (present_[block] == 0) occupied_[block / block_size] &= ~block_bit(block);
    --size_;
    note_membership(block);
}

void Pool::note_membership(std::uint32_t block) {
    // The first time, dropping the older half moves `log_start_` from 0 to 2048, so `membership()`
    // stays at 4096 and then rises by one. A query that last read 2000 gets nothing from
    // `blocks_changed_since`.
    if (changed_blocks_.size() == remembered_membership_changes) {
        const std::size_t forgotten = remembered_membership_changes / 2;
        changed_blocks_.erase(changed_blocks_.begin(), changed_blocks_.begin() + forgotten);
        log_start_ += forgotten;
    }
    changed_blocks_.push_back(block);
    memberships_.of_pool[membership_slot_] = membership();
    ++memberships_.changes;
}

std::size_t Pool::chunk_bytes() const {
    return chunk_blocks_ * (marks_size + block_size * type_.size);
}

void Pool::open_block(std::uint32_t block) {
    std::byte*& chunk = chunks_[block / chunk_blocks_];
    if (!chunk) {
        void* memory = needs_aligned_allocation(type_) ? operator new(chunk_bytes(), std::align_val_t{type_.alignment})
                                                       : operator new(chunk_bytes());
        chunk = static_cast<std::byte*>(memory);
    }
    const std::uint32_t place = block % chunk_blocks_;
    Tick* changed = reinterpret_cast<Tick*>(chunk) + place * block_size;
    // Zeroed, so that the marks of slots that never held a value can be read along with the others.
    std::fill_n(changed, block_size, Tick{0});
    // All marks of the chunk come before its values. With 4 blocks to a chunk, block 6 has place
    // 2: its values start after 4 blocks of marks and 2 of values.
    const std::size_t values_offset = chunk_blocks_ * marks_size + place * block_size * type_.size;
    stores_[block] = {new Page(), changed, chunk + values_offset};
}

void Pool::free_page(std::uint32_t block) {
    delete stores_[block].page;
    stores_[block] = {};
    // The marks went with the page: a change filter must not look for them.
    newest_by_block_[block] = 0;

    std::byte*& chunk = chunks_[block / chunk_blocks_];
    const std::uint32_t first = block / chunk_blocks_ * chunk_blocks_;
    // Blocks past the end of `stores_` count as empty, since `page` returns null for them.
    for (std::uint32_t other = first; other < first + chunk_blocks_; ++other) {
        if (page(other)) return;
    }
    if (needs_aligned_allocation(type_)) {
        operator delete(chunk, std::align_val_t{type_.alignment});
    } else {
        operator delete(chunk);
    }
    chunk = nullptr;
}

EntityTable::EntityTable() : alive_(existence, memberships_) {}

Entity EntityTable::create() {
    // Ends at the latest in a block past the pool's end, which reads as empty.
    while (~alive_.present(first_open_block_) == 0)
        ++first_open_block_;
    // The lowest free slot: present bits 1011 give 2. Every lower index is in use, so `index` is
    // at most `records_.size()`.
    const auto slot = static_cast<std::uint32_t>(std::countr_one(alive_.present(first_open_block_)));
    const std::uint32_t index = first_open_block_ * block_size + slot;
    if (index == records_.size()) records_.emplace_back();
    records_[index].spawn_number = ++spawned_;
    alive_.add(index, 0);
    return at(index);
}

// Only the index picks what dies, so the caller must know that the handle is current.
void EntityTable::destroy(Entity entity) {
    alive_.erase(entity.index);
    std::uint32_t& generation = records_[entity.index].generation;
    // Makes existing handles stale. The wrap skips 0, which belongs to the handle that names no
    // entity.
    generation = generation == std::numeric_limits<std::uint32_t>::max() ? 1 : generation + 1;
    first_open_block_ = std::min(first_open_block_, entity.index / block_size);
}

} // namespace veldra::ecs
