#pragma once

#include "veldra-base/embedded.hpp"

#include <cstdint>
#include <span>
#include <vector>

// What one stage of a pipeline hands the next. A software device neither links the stages nor drops an interface
// variable whose accesses it finds dead only after specialising, so it stores every output it is given for every
// vertex and sets up every input it is given for every triangle.

namespace veldra::gpu {

/// A set of interface locations, one bit each for locations 0 to 63.
using Locations = std::uint64_t;

/// Every location: what is given where a stage reads or writes something that cannot be told apart by location.
inline constexpr Locations every_location = ~Locations{0};

/// The words of a compiled shader.
inline std::span<const std::uint32_t> spirv_of(const EmbeddedFile& shader) {
    return {reinterpret_cast<const std::uint32_t*>(shader.bytes.data()), shader.bytes.size() / sizeof(std::uint32_t)};
}

/// The locations of the inputs that the code of `fragment` uses, or `every_location` for a module that is not SPIR-V or
/// an input that is a block, an array or a wide type. Code that the specialisation constants (by id) leave unreached
/// does not count; those beyond `constants` keep their defaults.
Locations input_locations_read(std::span<const std::uint32_t> fragment, std::span<const std::uint32_t> constants = {});

/// The locations of the outputs that the code of `vertex` writes, on the same terms.
Locations output_locations_written(std::span<const std::uint32_t> vertex,
                                   std::span<const std::uint32_t> constants = {});

/// `vertex` without its stores to the outputs outside `read`, so that the driver drops those outputs before it lays
/// out a vertex. An output that the stage also reads back, or uses in any other way, keeps its stores.
std::vector<std::uint32_t> without_unread_outputs(std::span<const std::uint32_t> vertex, Locations read);

/// `fragment` without its loads of the inputs that no code reached under the specialisation constants uses, so that the
/// driver drops those inputs. Each such load becomes an undefined value of its type: only code that never runs used it.
/// An input that the stage uses in any other way keeps its loads, and so does every built-in input but the fragment's
/// coordinates, its facing and the point's coordinate.
std::vector<std::uint32_t> without_unreached_input_loads(std::span<const std::uint32_t> fragment,
                                                         std::span<const std::uint32_t> constants = {});

} // namespace veldra::gpu
