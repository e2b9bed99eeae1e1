/*
 * Names the renderer's enumerators for people to read.
 */
#include "veldra-engine/render/status.hpp"

namespace veldra {

std::string_view to_string(DeviceType type) {
    switch (type) {
    case DeviceType::DiscreteGpu: return "DiscreteGpu";
    case DeviceType::IntegratedGpu: return "IntegratedGpu";
    case DeviceType::VirtualGpu: return "VirtualGpu";
    case DeviceType::Cpu: return "Cpu";
    // Leaves the switch to share the return below with values that are no enumerator. Without a
    // `default`, compilers can warn when a new enumerator has no case.
    case DeviceType::Other: break;
    }
    return "Other";
}

std::string_view to_string(RenderErrorKind kind) {
    switch (kind) {
    case RenderErrorKind::OutOfMemory: return "OutOfMemory";
    case RenderErrorKind::Validation: return "Validation";
    case RenderErrorKind::DeviceLost: return "DeviceLost";
    case RenderErrorKind::Internal: break;
    }
    return "Internal";
}

} // namespace veldra
