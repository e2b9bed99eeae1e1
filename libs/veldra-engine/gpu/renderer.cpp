#include "veldra-engine/gpu/renderer.hpp"

#include "veldra-base/environment.hpp"
#include "veldra-engine/gpu/interface_pass.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/ui/draw_list.hpp"
#include "veldra-engine/window/native_window.hpp"

#include <algorithm>
#include <chrono>

namespace veldra::gpu {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t bytes_per_pixel = 4;

float seconds_since(Clock::time_point start) {
    return std::chrono::duration<float>(Clock::now() - start).count();
}

std::vector<const char*> window_extensions(const World& world) {
    const auto* window = world.find_resource<NativeWindow>();
    return window ? window->vulkan_instance_extensions() : std::vector<const char*>{};
}

const UiDrawList* interface_of(const World& world, Entity camera) {
    const auto* lists = world.find_resource<UiDrawLists>();
    return lists ? lists->find(camera) : nullptr;
}

Vec4 premultiplied(Color color) {
    return {Vec3(color.to_linear()) * color.a, color.a};
}

/// Targets hold colours multiplied by their alpha in linear light; pictures outside the renderer do not.
void divide_by_alpha(std::span<std::uint8_t, bytes_per_pixel> pixel) {
    if (pixel[3] == 0 || pixel[3] == 255) return;
    const Color stored = Color::srgb8(pixel[0], pixel[1], pixel[2], pixel[3]);
    std::ranges::copy(stored.brightened(1 / stored.a).to_srgb8(), pixel.begin());
}

RgbaImage picture_from(Bytes texels, UVec2 size, bool is_opaque) {
    RgbaImage picture{size.x, size.y, std::move(texels)};
    swap_red_and_blue(picture.pixels);
    for (std::size_t at = 0; at < picture.pixels.size(); at += bytes_per_pixel) {
        const auto pixel = std::span(picture.pixels).subspan(at).first<bytes_per_pixel>();
        if (is_opaque) pixel[3] = 255;
        divide_by_alpha(pixel);
    }
    return picture;
}

} // namespace

Renderer::Renderer(World& world, const RenderPlugin& settings)
    : instance_(window_extensions(world), settings.validate || env_is_set("VELDRA_VALIDATE")),
      surface_(instance_, world.find_resource<NativeWindow>()),
      device_(instance_, surface_.handle(), settings.stages_buffers),
      context_(device_, world, settings.pipeline_cache),
      frames_{Frame(device_), Frame(device_)},
      images_(context_),
      painter_(context_, images_) {
    if (!surface_.handle()) return;
    if (device_.is_software()) {
        window_copies_.emplace(device_, world.resource<NativeWindow>());
    } else {
        swapchain_.emplace(device_, surface_.handle());
    }
}

Renderer::~Renderer() {
    // First, since it stops presenting, which holds the queue that waiting for the device takes.
    swapchain_.reset();
    (void)vkDeviceWaitIdle(device_.handle());
}

void Renderer::waiting(auto call) {
    const Clock::time_point start = Clock::now();
    call();
    context_.stats.wait_seconds += seconds_since(start);
}

void Renderer::wait_for(Frame& frame) {
    waiting([&] { frame.wait(); });
    show_finished_pictures();
    if (auto times = frame.take_pass_times()) pass_times_.push_back(std::move(*times));
}

void Renderer::draw(std::span<const Entity> screenshots) {
    const Clock::time_point start = Clock::now();
    const World& world = context_.world;
    begin_frame(!screenshots.empty());
    rest_pipelines();
    let_go_of_freed_targets();

    const bool is_minimized = world.resource<Window>().minimized;
    const bool window_is_captured =
        std::ranges::any_of(screenshots, [&](Entity request) { return !world.get<Screenshot>(request)->target; });
    const bool window_is_watched = world.resource<RunMode>().draw == DrawMode::On && !is_minimized;
    std::vector<Entity> scene_cameras;
    std::vector<Entity> covered_cameras;
    const std::vector<Job> jobs = plan_jobs(window_is_watched || window_is_captured, covered_cameras);
    const auto first_on_window =
        std::ranges::find_if(jobs, [&](const Job& job) { return !world.get<Camera>(job.camera)->target; });
    choose_window_picture(first_on_window != jobs.end(),
                          first_on_window != jobs.end() && first_on_window->clear_color.has_value());
    for (std::size_t index = 0; index < jobs.size(); ++index) {
        run(jobs[index], index + 1 < jobs.size() ? &jobs[index + 1] : nullptr);
        if (jobs[index].draws_meshes) scene_cameras.push_back(jobs[index].camera);
    }
    for (const Entity camera : covered_cameras) {
        if (Texture* target = target_of(world.get<Camera>(camera)->target)) painter_.rehearse_covered(camera, *target);
    }
    std::ranges::copy(covered_cameras, std::back_inserter(scene_cameras));
    painter_.warm_up(expected_, scene_cameras);
    images_.copy_arrivals(expected_images_);
    for (const Entity request : screenshots)
        capture(request);
    submit(surface_.handle() && !is_minimized);

    note_memory();
    context_.stats.pipelines = context_.pipelines.size();
    context_.stats.pending_pipelines = context_.pipelines.pending();
    context_.stats.warming_up = static_cast<std::uint32_t>(expected_.size());
    context_.stats.prepare_seconds = seconds_since(start) - context_.stats.wait_seconds;
}

RenderStats Renderer::undrawn_stats() const {
    const RenderStats& drawn = context_.stats;
    return {.frames_drawn = drawn.frames_drawn,
            .pipelines = context_.pipelines.size(),
            .pending_pipelines = context_.pipelines.pending(),
            .memory_used = drawn.memory_used,
            .memory_reserved = drawn.memory_reserved};
}

std::vector<Renderer::Capture> Renderer::take_captures(bool wait) {
    // Under a fixed step, metered exposure must not depend on how soon the device happens to finish.
    const bool polls = !context_.world.resource<RunMode>().fixed_step;
    for (std::size_t age = frames_in_flight; age > 0; --age) {
        Frame& frame = frames_[(context_.stats.frames_drawn + frames_in_flight - age) % frames_in_flight];
        if (!wait && !(polls && frame.is_finished())) break;
        wait_for(frame);
    }
    if (auto finding = instance_.validation_error())
        throw DeviceFailure{{RenderErrorKind::Validation, std::move(*finding)}};
    return std::exchange(captures_, {});
}

void Renderer::begin_frame(bool is_captured) {
    context_.stats = {.frames_drawn = context_.stats.frames_drawn};
    context_.frame = &frames_[context_.stats.frames_drawn % frames_in_flight];
    context_.waits_for_pipelines = is_captured || context_.world.resource<RunMode>().fixed_step;
    wait_for(*context_.frame);
    release_unused_swapchain();
    context_.frame->begin(context_.stats.frames_drawn);
    images_.refresh();
    painter_.refresh();
}

void Renderer::rest_pipelines() {
    for (auto [entity, camera, rests] : context_.world.query<Entity, const Camera, const RestsPipelines>()) {
        if (!rests.resting)
            context_.pipelines.wake(entity);
        else if (!camera.is_active)
            context_.pipelines.rest(entity);
    }
}

void Renderer::let_go_of_freed_targets() {
    const auto& images = context_.world.resource<Assets<Image>>();
    for (auto [camera] : context_.world.query<const Camera>()) {
        const Image* image = camera.target ? images.get(camera.target) : nullptr;
        const AssetId target = camera.target.id();
        const bool is_known = std::ranges::find(passing_targets_, target) != passing_targets_.end();
        if (image && image->pipelines_go_with_it && !is_known) passing_targets_.push_back(target);
    }
    std::erase_if(passing_targets_, [&](AssetId target) {
        if (images.get(target)) return false;
        context_.pipelines.let_go_of_target(target);
        return true;
    });
}

std::vector<Renderer::Job> Renderer::plan_jobs(bool draws_window, std::vector<Entity>& covered_scenes) const {
    World& world = context_.world;
    std::vector<Entity> cameras = world.query<const Camera>().entities();
    std::ranges::stable_sort(cameras, {}, [&](Entity camera) { return world.get<Camera>(camera)->order; });

    // From the last camera to the first, since each can hide all that went before it on its target.
    std::vector<Job> jobs;
    std::vector<AssetId> covered;
    // Of those, the targets that an interface covers whole, as a loading screen does: what it hides is shown next.
    std::vector<AssetId> behind_screen;
    if (!draws_window) covered.emplace_back();
    for (const Entity entity : cameras | std::views::reverse) {
        const Camera& camera = *world.get<Camera>(entity);
        if (!camera.is_active) continue;
        const UiDrawList* ui = interface_of(world, entity);
        const bool is_all_interface = ui && ui->covers_target;
        const bool is_hidden = std::ranges::count(covered, camera.target.id()) > 0;
        const bool is_behind_screen = std::ranges::count(behind_screen, camera.target.id()) > 0;
        const bool prepares = camera.draws_meshes && world.has<PreparesWhileCovered>(entity);
        if (prepares && (is_behind_screen || (!is_hidden && is_all_interface))) covered_scenes.push_back(entity);
        if (is_hidden) continue;
        if (camera.clear_color || is_all_interface) covered.push_back(camera.target.id());
        if (is_all_interface) behind_screen.push_back(camera.target.id());
        jobs.push_back({entity, camera.draws_meshes && !is_all_interface, camera.clear_color.transform(premultiplied)});
    }
    std::ranges::reverse(jobs);
    return jobs;
}

bool Renderer::adds_interface_to(const Job& job, AssetId target) const {
    const UiDrawList* ui = interface_of(context_.world, job.camera);
    return !job.draws_meshes && !job.clear_color && ui && !ui->quads.empty() &&
           context_.world.get<Camera>(job.camera)->target.id() == target;
}

void Renderer::run(const Job& job, const Job* next) {
    const AssetId target_id = context_.world.get<Camera>(job.camera)->target.id();
    Texture* target = target_of(context_.world.get<Camera>(job.camera)->target);
    if (!target) return;
    ++context_.stats.cameras;
    const UiDrawList* ui = interface_of(context_.world, job.camera);
    const bool has_interface = ui && !ui->quads.empty();
    // An interface drawn in the pass of the meshes beneath it needs no barrier between them, and on a software device
    // it is set up while the last of the meshes are drawn, where a pass of its own would wait for them.
    const bool next_adds_interface = next && adds_interface_to(*next, target_id);
    if (job.draws_meshes)
        open_pass_ = painter_.paint(job.camera, *target, job.clear_color, has_interface || next_adds_interface);

    const std::optional<Vec4> clear_color = job.draws_meshes ? std::nullopt : job.clear_color;
    if (open_pass_ && has_interface) {
        if (context_.device.is_software() && context_.frame->hand_over(context_.commands()))
            ++context_.stats.hand_overs;
        view_whole_target(context_.commands(), target->size(), false);
        record_interface(context_, images_, *ui, *target, *open_pass_);
        context_.mark_pass("interface");
    } else if (ui || clear_color) {
        {
            PassTargets targets{.color = target, .clear_color = clear_color, .y_is_up = false};
            if (ui) add_interface_depth(context_, targets);
            const Pass pass(context_.device, context_.commands(), targets);
            if (ui) record_interface(context_, images_, *ui, *target);
        }
        context_.mark_pass("interface");
    }
    if (open_pass_ && next_adds_interface) return;
    if (std::exchange(open_pass_, std::nullopt)) painter_.end_pass();
    target->prepare(context_.commands(), ImageUse::Sampled);
}

void Renderer::capture(Entity request) {
    const Handle<Image>& image = context_.world.get<Screenshot>(request)->target;
    Texture* target = target_of(image);
    if (!target) return captures_.push_back({request});
    context_.download(*target, bytes_per_pixel,
                      [this, request, size = target->size(), is_opaque = !image](Bytes texels) {
                          captures_.push_back({request, picture_from(std::move(texels), size, is_opaque)});
                      });
    target->prepare(context_.commands(), ImageUse::Sampled);
}

void Renderer::submit(bool presents) {
    const Window& window = context_.world.resource<Window>();
    // The queue and the swapchain are the presenting thread's until it has shown the last frame.
    if (swapchain_) waiting([&] { swapchain_->finish_presenting(); });
    std::optional<Swapchain::Turn> turn;
    if (presents && copies_to_window(window.vsync)) {
        window_copies_->record(*context_.frame, *target_of({}));
    } else if (presents) {
        if (!swapchain_) swapchain_.emplace(device_, surface_.handle());
        waiting([&] { turn = swapchain_->acquire(window.size, window.vsync); });
    }
    if (turn) swapchain_->record_copy(context_.commands(), *target_of({}), *turn);

    context_.scratch.end_frame();
    context_.buffers.trim();
    context_.frame->submit(turn ? turn->acquired : VK_NULL_HANDLE, turn ? turn->drawn : VK_NULL_HANDLE);
    ++context_.stats.frames_drawn;
    if (turn) {
        hand_window_to_swapchain();
        swapchain_frame_ = context_.frame->number();
        waiting([&] { swapchain_->present(*turn); });
    }
    show_finished_pictures();
}

void Renderer::show_finished_pictures() {
    if (!window_copies_) return;
    window_copies_->show_finished([&](std::uint64_t number) {
        const Frame& frame = frames_[number % frames_in_flight];
        // A frame that has begun another has been waited for.
        return frame.number() != number || frame.is_finished();
    });
}

void Renderer::hand_window_to_swapchain() {
    if (!window_copies_) return;
    // Only the frame before this one can still hold a copied picture: the frame before it shared this one's slot.
    if (window_copies_->has_pending()) wait_for(frames_[(context_.stats.frames_drawn - 2) % frames_in_flight]);
    window_copies_->release();
}

void Renderer::release_unused_swapchain() {
    const std::uint64_t frame = context_.stats.frames_drawn;
    if (!swapchain_ || !copies_to_window(context_.world.resource<Window>().vsync)) return;
    // The frames before this one's slot have finished, and the frame after the last present waited until it was shown.
    if (swapchain_frame_ && *swapchain_frame_ + frames_in_flight > frame) return;
    swapchain_.reset();
    swapchain_frame_.reset();
}

bool Renderer::copies_to_window(bool vsync) const {
    // A window that paces its pictures keeps the swapchain, whose presents keep the display's pace and never tear.
    return window_copies_ && !vsync && !window_copies_->failure();
}

void Renderer::choose_window_picture(bool is_drawn, bool is_redrawn) {
    const UVec2 size =
        glm::clamp(context_.world.resource<Window>().size, 1u, device_.properties().limits.maxImageDimension2D);
    const bool copies = surface_.handle() && copies_to_window(context_.world.resource<Window>().vsync);
    // Read before anything can let go of the last picture: only one of the same size lives on.
    Texture* last = window_target_;
    const bool last_fits = last && last->size() == size;
    const bool last_is_drawn_for_copies = last && !(window_picture_ && last == &*window_picture_);
    // A frame that leaves the window's picture as it is shows the last one again, which needs no copy of it.
    if (last_fits && !is_drawn && (copies || !last_is_drawn_for_copies)) return;

    Texture* picture = copies ? window_copies_->picture_after(last, size) : nullptr;
    if (!picture) {
        if (window_picture_ && window_picture_->size() != size) window_picture_.reset();
        if (!window_picture_) window_picture_.emplace(device_, TextureShape{.size = size, .usage = target_usage});
        picture = &*window_picture_;
    }
    window_target_ = picture;
    if (picture != last && !is_redrawn) {
        if (last_fits) {
            picture->copy_bytes_from(context_.commands(), *last);
        } else {
            picture->clear(context_.commands());
        }
    }
    // Once the window's pictures are those of `window_copies_`, the one for the swapchain is only memory.
    if (window_picture_ && picture != &*window_picture_) window_picture_.reset();
}

Texture* Renderer::target_of(const Handle<Image>& image) {
    if (image) {
        GpuImage* found = images_.find(image.id());
        return found && found->texture.shape().usage == target_usage ? &found->texture : nullptr;
    }
    return window_target_;
}

void Renderer::note_memory() {
    VkDeviceSize idle = context_.buffers.spare();
    for (const Frame& frame : frames_)
        idle += frame.scratch_bytes();
    context_.stats.memory_used = device_.memory().used() - idle;
    context_.stats.memory_reserved = device_.memory().reserved();
}

} // namespace veldra::gpu
