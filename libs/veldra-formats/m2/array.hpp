#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "veldra-base/bytes.hpp"
#include "veldra-formats/format_error.hpp"

namespace veldra::formats {

/// Equal-sized records inside a block of model data, already checked against its end. Borrows the block.
struct M2Array {
    ByteView bytes;
    /// Position of the first record in the block.
    std::size_t offset = 0;
    std::size_t element_size = 1;

    [[nodiscard]] std::size_t size() const { return bytes.size() / element_size; }
    [[nodiscard]] ByteView operator[](std::size_t index) const {
        return bytes.subspan(index * element_size, element_size);
    }
    [[nodiscard]] std::size_t offset_of(std::size_t index) const { return offset + index * element_size; }
};

/// Follows the (count, offset) pair at `reference` in `block`. `what` names the array in the error.
Parsed<M2Array> read_m2_array(ByteView block, std::uint64_t reference, std::size_t element_size, std::string_view what);

} // namespace veldra::formats
