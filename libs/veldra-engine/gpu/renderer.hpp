#pragma once

#include "veldra-engine/gpu/scene_painter.hpp"
#include "veldra-engine/gpu/swapchain.hpp"
#include "veldra-engine/gpu/window_copies.hpp"
#include "veldra-engine/render/render_plugin.hpp"
#include "veldra-engine/render/screenshot.hpp"

namespace veldra::gpu {

/// Resource: the device and all that lives on it. It draws one world. Main thread only; methods throw `DeviceFailure`,
/// after which only the destructor may be called.
class Renderer {
public:
    /// The outcome of a `Screenshot` entity; without a picture if its target cannot be read.
    struct Capture {
        Entity request;
        std::optional<RgbaImage> picture;
    };

    Renderer(World& world, const RenderPlugin& settings);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    /// Waits until the device has finished the frames in flight, which use what the members hold.
    ~Renderer();

    AdapterInfo adapter_info() const { return device_.info(); }
    /// The figures of the last drawn frame.
    const RenderStats& stats() const { return context_.stats; }
    /// The figures of a frame that draws nothing: no draws or preparations of its own, and the pipelines as they are
    /// now rather than as the last drawn frame found them.
    RenderStats undrawn_stats() const;

    /// Has the entity's assets uploaded in a quiet moment, before it first comes into view.
    void expect(Entity mesh) { expected_.push_back(mesh); }
    /// Has a newly added image uploaded in a quiet moment, if only the device reads it: see `GpuImages::copy_arrivals`.
    void expect(AssetId image) { expected_images_.push_back(image); }

    /// Records and submits a frame, which also serves these `Screenshot` entities.
    void draw(std::span<const Entity> screenshots);

    /// The device's times of the frames that it was seen to finish since the last call, oldest first.
    std::vector<FramePassTimes> take_pass_times() { return std::exchange(pass_times_, {}); }

    /// Hands the window the pictures whose frames the device has finished since the last look, without waiting, where
    /// they go to it without the swapchain: wherever the main thread may look before it waits for their frames.
    void show_finished_pictures();

    /// The captures whose frames the device has finished; with `wait`, all that have been asked for.
    std::vector<Capture> take_captures(bool wait);

    /// Lets go of the pixels that only the device needed, of the images uploaded since the last call.
    void release_uploaded(Assets<Image>& images) { images_.release_uploaded(images); }
    /// Likewise for the vertices of meshes.
    void release_uploaded(Assets<Mesh>& meshes) { painter_.release_uploaded_vertices(meshes); }

private:
    /// A camera that has something to add to the frame.
    struct Job {
        Entity camera;
        bool draws_meshes;
        /// As in `PassTargets`.
        std::optional<Vec4> clear_color;
    };

    void begin_frame(bool is_captured);
    /// Lets the pipelines of the cameras that `RestsPipelines` go, or asks for them again.
    void rest_pipelines();
    /// Lets the pipelines go that were drawn into a render target alone once it is freed, where it asks for that.
    void let_go_of_freed_targets();
    /// Adds to `covered_scenes` the cameras that prepare while covered whose target an interface covers whole.
    std::vector<Job> plan_jobs(bool draws_window, std::vector<Entity>& covered_scenes) const;
    /// `next` is the job after it, if any, which may draw its interface into the pass that this one leaves open.
    void run(const Job& job, const Job* next);
    /// Whether `job` only draws an interface over what the camera before it drew into `target`.
    bool adds_interface_to(const Job& job, AssetId target) const;
    void capture(Entity request);
    void submit(bool presents);
    /// Whether the window's picture goes to the desktop without the swapchain this frame.
    bool copies_to_window(bool vsync) const;
    /// Before the swapchain's first picture: shows the pictures still copied out, which are older, so that none is
    /// drawn over it, and lets go of the copies' memory.
    void hand_window_to_swapchain();
    /// Lets go of a software device's swapchain once the window takes copied pictures and no frame in flight drew
    /// into the swapchain's images.
    void release_unused_swapchain();
    /// Picks the picture that this frame draws the window into: a new one only where `is_drawn`, or where the way the
    /// window takes its pictures or their size has changed. A new one holds what the last one held, unless `is_redrawn`
    /// says that the frame's first camera on the window clears it whole.
    void choose_window_picture(bool is_drawn, bool is_redrawn);
    Texture* target_of(const Handle<Image>& image);
    void note_memory();

    /// Runs `call`, and books its time as waiting.
    void waiting(auto call);
    /// Waits for the frame, and keeps its device times.
    void wait_for(Frame& frame);

    Instance instance_;
    Surface surface_;
    Device device_;
    Context context_;
    std::array<Frame, frames_in_flight> frames_;
    /// Made with the renderer for a graphics processor's window; for a software device's, at the first picture that
    /// goes through it, once vsync is on or the window has refused the pictures of `window_copies_`.
    std::optional<Swapchain> swapchain_;
    /// The number of the last frame that drew into one of `swapchain_`'s images.
    std::optional<std::uint64_t> swapchain_frame_;
    /// On a software device with a window.
    std::optional<WindowCopies> window_copies_;
    GpuImages images_;
    ScenePainter painter_;
    /// What "the window" holds where it is not one of `window_copies_`' pictures. It is copied to the desktop's
    /// window, if there is one.
    std::optional<Texture> window_picture_;
    /// The picture that "the window" holds this frame: `window_picture_` or one of `window_copies_`'.
    Texture* window_target_ = nullptr;
    std::deque<Entity> expected_;
    std::deque<AssetId> expected_images_;
    /// Of the frames finished since `take_pass_times`: a wait may see two of them done.
    std::vector<FramePassTimes> pass_times_;
    std::vector<Capture> captures_;
    /// The render targets drawn into whose pipelines go with them (`Image::pipelines_go_with_it`).
    std::vector<AssetId> passing_targets_;
    /// The format of the scene painter's pass that the last job left open for the next one's interface.
    std::optional<PassFormat> open_pass_;
};

} // namespace veldra::gpu
