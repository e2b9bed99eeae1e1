#include "veldra-engine/ecs/pool.hpp"

#include <algorithm>
#include <bit>
#include <limits>
#include <new>

namespace veldra::ecs {
namespace {

constexpr std::align_val_t page_alignment{alignof(Page)};
constexpr ComponentType existence{&type_key<Entity>, 0, 1, nullptr, nullptr, nullptr};
/// Changes of membership that a pool remembers. A query that falls further behind matches anew.
constexpr std::size_t remembered_membership_changes = 4096;

} // namespace

Pool::Pool(const ComponentType& type, Memberships& memberships)
    : type_(type), memberships_(memberships), membership_slot_(static_cast<std::uint32_t>(memberships.of_pool.size())) {
    memberships.of_pool.push_back(membership());
}

Pool::~Pool() {
    for (std::uint32_t block = 0; block < pages_.size(); ++block) {
        while (const std::uint64_t left = present(block)) {
            erase(block * block_size + static_cast<std::uint32_t>(std::countr_zero(left)));
        }
        free_page(block);
    }
}

void Pool::mark_changed(std::uint32_t index, Tick tick) {
    Page& page = *pages_[index / block_size];
    page.changed[index % block_size] = tick;
    touch(index / block_size, tick);
}

void* Pool::add(std::uint32_t index, Tick tick) {
    const std::uint32_t block = index / block_size;
    if (block >= pages_.size()) {
        pages_.resize(block + 1);
        present_.resize(block + 1);
        newest_by_block_.resize(block + 1);
        occupied_.resize(block / block_size + 1);
    }
    Page*& page = pages_[block];
    // Zeroed, so that the marks of slots that never held a value can be read along with the others.
    if (!page) page = new (operator new(sizeof(Page) + block_size * type_.size, page_alignment)) Page();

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
    pages_[block]->present &= ~block_bit(index);
    present_[block] = pages_[block]->present;
    if (present_[block] == 0) occupied_[block / block_size] &= ~block_bit(block);
    --size_;
    note_membership(block);
}

void Pool::note_membership(std::uint32_t block) {
    if (changed_blocks_.size() == remembered_membership_changes) {
        const std::size_t forgotten = remembered_membership_changes / 2;
        changed_blocks_.erase(changed_blocks_.begin(), changed_blocks_.begin() + forgotten);
        log_start_ += forgotten;
    }
    changed_blocks_.push_back(block);
    memberships_.of_pool[membership_slot_] = membership();
    ++memberships_.changes;
}

void Pool::free_page(std::uint32_t block) {
    operator delete(pages_[block], page_alignment);
    pages_[block] = nullptr;
    // The marks went with the page: a change filter must not look for them.
    newest_by_block_[block] = 0;
}

EntityTable::EntityTable() : alive_(existence, memberships_) {}

Entity EntityTable::create() {
    while (~alive_.present(first_open_block_) == 0)
        ++first_open_block_;
    const auto slot = static_cast<std::uint32_t>(std::countr_one(alive_.present(first_open_block_)));
    const std::uint32_t index = first_open_block_ * block_size + slot;
    if (index == records_.size()) records_.emplace_back();
    records_[index].spawn_number = ++spawned_;
    alive_.add(index, 0);
    return at(index);
}

void EntityTable::destroy(Entity entity) {
    alive_.erase(entity.index);
    std::uint32_t& generation = records_[entity.index].generation;
    generation = generation == std::numeric_limits<std::uint32_t>::max() ? 1 : generation + 1;
    first_open_block_ = std::min(first_open_block_, entity.index / block_size);
}

} // namespace veldra::ecs
