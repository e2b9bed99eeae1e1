#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the renderer tells the rest of the program about itself.

namespace veldra {

class World;

enum class DeviceType : std::uint8_t { DiscreteGpu, IntegratedGpu, VirtualGpu, Cpu, Other };

/// The enumerator's name.
std::string_view to_string(DeviceType type);

/// Resource: the graphics device in use. Absent when drawing is off.
struct AdapterInfo {
    std::string name;
    DeviceType device_type = DeviceType::Other;
    std::string driver;
    /// The longest side that an image may have.
    std::uint32_t max_image_side = 0;
    /// Whether images may be in the formats BC1 to BC3.
    bool has_bc_textures = true;
};

/// The device's milliseconds for each pass of one drawn frame, in order; empty where its passes were not timed.
struct FramePassTimes {
    /// As `RenderStats::frames_drawn` was while the frame was recorded: the first frame is 0.
    std::uint64_t frame = 0;
    std::vector<std::pair<std::string, float>> passes;
    /// Samples that passed the depth test in the frame's mesh draws, summed by fragment shader ("terrain.frag"), in
    /// the order that the shaders first drew: what each material had shaded, overdraw included.
    std::vector<std::pair<std::string, std::uint64_t>> fragments;
    /// The fragment shader's invocations in the same draws, in the same order, where the device counts them: those
    /// past the depth test and those that it rejected too late to spare their shading. A software device counts
    /// every 4x4 block that a triangle touches as 16, whether the early depth test then spares it or not.
    std::vector<std::pair<std::string, std::uint64_t>> invocations;
    /// Under `VELDRA_COUNT_KEPT` as well: the samples of the opaque draws that the picture keeps, by fragment shader.
    std::vector<std::pair<std::string, std::uint64_t>> kept;
};

/// Resource: figures of this frame, as drawn; all zero when drawing is off. Through a frame that draws nothing, only
/// `frames_drawn`, the pipelines and the memory of the last drawn frame stay, and the pipelines follow the device.
struct RenderStats {
    std::uint64_t frames_drawn = 0;
    std::uint32_t cameras = 0;
    /// These three include the shadow maps.
    std::uint32_t draw_calls = 0;
    std::uint32_t instances = 0;
    std::uint64_t triangles = 0;
    /// Pipelines and descriptor sets bound, and descriptor sets written, in this frame's commands.
    std::uint32_t pipeline_binds = 0;
    std::uint32_t descriptor_binds = 0;
    std::uint32_t descriptor_writes = 0;
    /// Times that the device was handed the draws recorded before, to draw them while it sets up those after.
    std::uint32_t hand_overs = 0;
    /// Draws of no area on a software device, each the first of a pipeline with a material, so that its shader code
    /// is built before the mesh is first seen (`DrawQueue::rehearse`).
    std::uint32_t rehearsals = 0;
    /// Every frame that the device was seen to finish since the stats before, oldest first, each once: usually the
    /// one before this frame, but none or two when the device runs out of step. Its passes are timed only under
    /// `VELDRA_PASS_TIMES` and where the device keeps time. A camera's passes begin with its number in the frame
    /// ("1:shadows", "1:scene", "1:copy", "1:readers", "1:exposure", "1:interface"); "uploads" comes first and "finish"
    /// (the window's copy and read-backs) last.
    std::vector<FramePassTimes> gpu_frames;
    std::uint32_t pipelines = 0;
    /// Pipelines still compiling in the background; what needs them is not drawn yet.
    std::uint32_t pending_pipelines = 0;
    /// Meshes that arrived and wait for a later frame to ask for their pipelines, since each frame asks for few.
    std::uint32_t warming_up = 0;

    /// Whether the device is still getting ready what is to be seen: pipelines not yet asked for or compiling, or first
    /// draws rehearsed in this frame, whose shader code a software device is building.
    bool is_preparing() const { return pending_pipelines > 0 || rehearsals > 0 || warming_up > 0; }
    /// Bytes that live images, meshes and buffers take, and bytes taken from the driver to hold them.
    std::uint64_t memory_used = 0;
    std::uint64_t memory_reserved = 0;
    /// Main-thread seconds spent preparing the frame, and spent waiting for the device or the display.
    float prepare_seconds = 0;
    float wait_seconds = 0;
};

enum class RenderErrorKind : std::uint8_t { Internal, OutOfMemory, Validation, DeviceLost };

/// The enumerator's name.
std::string_view to_string(RenderErrorKind kind);

struct RenderError {
    RenderErrorKind kind = RenderErrorKind::Internal;
    std::string description;
};

/// Resource: called once, at the end of the frame in which drawing failed; nothing is drawn afterwards. The default
/// logs the error and ends the program with status 1. Insert another to replace it.
struct RenderErrorHandler {
    std::function<void(const RenderError&, World&)> handle;
};

} // namespace veldra
