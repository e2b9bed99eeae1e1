#pragma once

#include "course/shape.hpp"

#include <cstdint>

namespace veldra::casc {
class CascStorage;
}

namespace halvoria::course {

/// Reads an M2 model and its first skin and builds the shape. Null when the model cannot be read; the model's
/// bounding box as a flat block when only the skin cannot. Reads files, so it belongs on a task.
SharedShape shape_from_model(const casc::CascStorage& storage, std::uint32_t fdid);

} // namespace halvoria::course
