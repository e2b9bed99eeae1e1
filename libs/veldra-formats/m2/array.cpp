/*
 * Turns a stored (count, offset) pair into a checked view of its records.
 */
#include "veldra-formats/m2/array.hpp"

#include "veldra-base/numbers.hpp"

namespace veldra::formats {

Parsed<M2Array> read_m2_array(ByteView block, std::uint64_t reference, std::size_t element_size,
                              std::string_view what) {
    ByteReader reader(block, reference);
    const std::uint64_t count = reader.u32();
    const std::uint32_t offset = reader.u32();
    // The 64-bit count and saturating product make a huge count fail the slice instead of
    // wrapping.
    const auto elements = slice(block, offset, saturating_mul(count, element_size));
    if (reader.failed() || !elements) return std::unexpected(FormatError::truncated("M2", what));
    return M2Array{*elements, offset, element_size};
}

} // namespace veldra::formats
