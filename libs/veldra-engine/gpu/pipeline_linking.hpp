#pragma once

#include "veldra-base/embedded.hpp"

#include <cstdint>
#include <span>
#include <vector>

// What one stage of a pipeline hands the next. A software device neither links the stages nor drops an interface
// variable, used or not, so it stores every output that a stage's interface lists for every vertex and sets up every
// input so listed for every triangle.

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

/// The locations of the inputs that the interface of `fragment` lists, used or not, on the same terms.
Locations input_locations_listed(std::span<const std::uint32_t> fragment);

/// The locations of the outputs that the interface of `vertex` lists, on the same terms.
Locations output_locations_listed(std::span<const std::uint32_t> vertex);

/// `vertex` without its stores to the outputs outside `read`, so that the driver works none of them out. Those whose
/// locations are outside `listed` (what the next stage's interface lists) also leave the stage's interface, so that
/// the driver neither stores nor clips them. An output that the stage also reads back, or uses in any other way, keeps
/// its stores and its place in the interface.
std::vector<std::uint32_t> without_unread_outputs(std::span<const std::uint32_t> vertex, Locations read,
                                                  Locations listed = every_location);

/// `fragment` without its loads of the inputs that no code reached under the specialisation constants uses, nor those
/// inputs in its interface, so that the driver sets none of them up. Each such load becomes an undefined value of its
/// type: only code that never runs used it. An input that the stage uses in any other way keeps its loads and its place
/// in the interface, and so does every built-in input but the fragment's coordinates, its facing and the point's
/// coordinate.
std::vector<std::uint32_t> without_unreached_input_loads(std::span<const std::uint32_t> fragment,
                                                         std::span<const std::uint32_t> constants = {});

} // namespace veldra::gpu
