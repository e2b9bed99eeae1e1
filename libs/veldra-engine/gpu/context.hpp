#pragma once

#include "veldra-engine/gpu/frame.hpp"
#include "veldra-engine/gpu/pipelines.hpp"
#include "veldra-engine/gpu/shader_interface.hpp"
#include "veldra-engine/gpu/texture.hpp"

#include <list>

namespace veldra {
class World;
}

namespace veldra::gpu {

/// Textures that cameras need only while they draw. Cameras draw one after another, so one of each shape will do.
class ScratchTextures {
public:
    explicit ScratchTextures(Device& device) : device_(device) {}

    Texture& get(const TextureShape& shape);

    /// Frees the textures that nothing has asked for lately.
    void end_frame();

private:
    struct Entry {
        Texture texture;
        std::uint32_t idle_frames = 0;
    };

    Device& device_;
    std::list<Entry> entries_;
};

/// What all parts of the renderer share.
struct Context {
    Context(Device& device, World& world, Path pipeline_cache)
        : device(device),
          world(world),
          layouts(device),
          pipelines(device, std::move(pipeline_cache)),
          buffers(device),
          scratch(device) {}

    VkCommandBuffer commands() const { return frame->drawing(); }

    /// Ends a pass of the camera being drawn, for the device's time of each pass in the stats.
    void mark_pass(std::string_view pass) const;

    /// Copies a colour texture's first level to the processor. `deliver` gets it once this frame is finished.
    void download(Texture& texture, std::uint32_t bytes_per_texel, std::function<void(Bytes)> deliver);

    Device& device;
    World& world;
    ShaderLayouts layouts;
    PipelineCache pipelines;
    BufferPool buffers;
    ScratchTextures scratch;

    /// The frame being recorded, and its figures so far.
    Frame* frame = nullptr;
    RenderStats stats;
    /// Nothing may be missing from this frame, however long its pipelines take.
    bool waits_for_pipelines = false;
};

/// A compiled shader of the engine, by the name of its source.
const EmbeddedFile* engine_shader(std::string_view name);

} // namespace veldra::gpu
