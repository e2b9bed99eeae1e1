/*
 * Turns packed floats into vectors, ignoring an incomplete one at the end, and fixed-width names
 * into strings.
 */
#include "veldra-formats/record.hpp"

#include "veldra-base/text.hpp"

namespace veldra::formats {

std::vector<glm::vec2> read_vec2_list(ByteView bytes) {
    return read_records(bytes, 2 * sizeof(float), [](Record pair) { return pair.vec2(0); });
}

std::vector<glm::vec3> read_vec3_list(ByteView bytes) {
    return read_records(bytes, 3 * sizeof(float), [](Record triple) { return triple.vec3(0); });
}

std::string read_padded_name(ByteView bytes) {
    std::string name = lossy_utf8(text_of(bytes));
    // Only trailing zeros go. If there is nothing else, `npos + 1` wraps to 0 and the whole string
    // is erased.
    name.erase(name.find_last_not_of('\0') + 1);
    return name;
}

} // namespace veldra::formats
