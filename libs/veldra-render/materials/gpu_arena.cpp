/*
 * Hands out and uploads the blocks of a shared storage buffer, without knowing the element type.
 * Freed starts are kept in one stack per block size. Writers only mark ranges as dirty, and
 * `upload_bytes` later copies those ranges, after growing the buffer if the elements no longer
 * fit.
 */
#include "veldra-render/materials/gpu_arena.hpp"

#include "veldra-base/log.hpp"

namespace veldra::render {
namespace {

constexpr Logger logger{"veldra_render::arena"};

} // namespace

// The capacity is at least 1, because doubling 0 would never end. The write gap is given in bytes
// and is turned into elements here.
ArenaBlocks::ArenaBlocks(Assets<StorageBuffer>& buffers, std::string_view label, std::size_t capacity,
                         std::size_t element_size)
    : label_(label),
      capacity_(std::max<std::size_t>(capacity, 1)),
      element_size_(element_size),
      buffer_(buffers.add(StorageBuffer(capacity_ * element_size))),
      dirty_(storage_write_gap / element_size) {}

void ArenaBlocks::free_block(std::uint32_t start, std::uint32_t size) {
    if (size > 0) free_[size].push_back(start);
}

void ArenaBlocks::mark_dirty(std::size_t begin, std::size_t end) {
    dirty_.add(begin, end);
}

std::optional<std::uint32_t> ArenaBlocks::take_free_block(std::uint32_t size) {
    const auto found = free_.find(size);
    if (found == free_.end() || found->second.empty()) return std::nullopt;
    const std::uint32_t start = found->second.back();
    found->second.pop_back();
    return start;
}

void ArenaBlocks::upload_bytes(Assets<StorageBuffer>& buffers, ByteView elements) {
    if (dirty_.empty()) return;
    StorageBuffer& target = *buffers.edit(buffer_);
    if (elements.size() > capacity_ * element_size_) {
        // A capacity of 4 with 9 elements goes through 8 to 16.
        while (elements.size() > capacity_ * element_size_)
            capacity_ *= 2;
        target.resize(capacity_ * element_size_);
        logger.info("{}: grown to {} elements (materials bind it anew)", label_, capacity_);
    }
    for (const auto& [begin, end] : dirty_.ranges()) {
        const std::size_t offset = begin * element_size_;
        target.write(offset, elements.subspan(offset, (end - begin) * element_size_));
    }
    dirty_.clear();
}

} // namespace veldra::render
