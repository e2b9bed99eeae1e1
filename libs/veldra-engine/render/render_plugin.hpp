#pragma once

#include <filesystem>

namespace veldra {

class App;

/// Draws the world at the end of each frame, as `RunMode::draw` says. Add it after `WindowPlugin`; without a desktop
/// window, "the window" is a picture in memory. Adds `RenderCorePlugin`, and `AdapterInfo` once a device is open.
///
/// If there is no Vulkan device, that is logged (and shown in a box, if there is a window) and the app exits with
/// status 1 after its first frame.
struct RenderPlugin {
    /// Where compiled pipelines are kept between runs; empty keeps none.
    std::filesystem::path pipeline_cache;
    /// Has Vulkan's validation layer check every call, as `VELDRA_VALIDATE` does. What it finds is a render error.
    bool validate = false;
    /// For tests: long-lived buffers are uploaded through staging, as on a device whose memory the processor cannot
    /// write, also where it can.
    bool stages_buffers = false;

    void build(App& app);
};

} // namespace veldra
