#include "base/race_choice.hpp"
#include "base/race_clock.hpp"
#include "base/racer.hpp"
#include "combat/ability.hpp"
#include "combat/loadout.hpp"
#include "course/course.hpp"
#include "course/wanted_course.hpp"
#include "showcase/clip_file.hpp"
#include "showcase/clip_frames.hpp"
#include "showcase/film_cast.hpp"
#include "showcase/film_systems.hpp"
#include "showcase/take_camera.hpp"
#include "showcase/title_actors.hpp"
#include "system/screenshot.hpp"
#include "veldra-base/enum_names.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/log.hpp"
#include "veldra-engine/render/screenshot.hpp"
#include "veldra-render/actors/collision/world_collision.hpp"
#include "veldra-render/effects/spirit_look.hpp"
#include "veldra-render/models/install.hpp"

#include <algorithm>
#include <array>
#include <chrono>

namespace halvoria {
namespace {

constexpr Logger logger{"halvoria::film"};

/// Seconds without a new mesh on the ready course before a take starts, so that the film shows no pop-in.
constexpr float settle_seconds = 2.0f;
/// Seconds of a take after its last capture, for the read-backs and their encoding to come in.
constexpr float capture_grace = 0.4f;
/// Seconds between captures: the clips play at 15 frames a second.
constexpr float capture_interval = 0.06666667f;
/// A take with fewer frames is filmed again.
constexpr std::size_t fewest_frames = 8;
/// The race clock of a take stands here, past every start-of-race rule.
constexpr float take_race_time = 100.0f;
/// How much more often bots attack while filmed, so that a short clip shows some fighting.
constexpr float take_aggression = 3.0f;
/// Every tenth capture is also kept at full size under `HALVORIA_FILM_STILLS`.
constexpr std::size_t still_every = 10;
/// Writing a clip takes well under a second, so a temporary clip untouched this long has no writer left.
constexpr std::chrono::seconds stale_clip_age{60};
/// Every fifteenth frame of a finished clip is written out under `HALVORIA_FILM_DUMP`.
constexpr std::size_t dump_every = 15;
constexpr std::uint32_t take_seed_stride = 7919;
constexpr std::uint32_t take_seed_base = 24301;
constexpr Color ghost_tint = Color::srgb(0.45f, 0.72f, 1.0f, 1.0f);

/// Reads every clip that the cache holds, on a loading thread: the three files' 8 MiB and the poster took the main
/// thread 15 ms in an early frame of the loading screen. False while they are read, and the film waits for them.
/// Where no file is there to read, as on a first start, nothing is waited for: the first take's course is asked for
/// in the same frame.
bool consult_cache(const render::Install& install, TitleClips& clips, Mut<Assets<Image>>& images, bool no_film,
                   ClipCacheRead& read) {
    if (!read.task) {
        auto folder = clip_cache_dir(&install);
        if (folder && has_cached_clip(*folder)) {
            read.task = spawn_task([folder = *folder] { return read_cached_clips(folder); });
            read.folder = std::move(*folder);
            return false;
        }
        clips.cache_consulted = true;
        // Without a cache folder there was nothing to consult, and done is left as it was.
        if (folder) clips.done = no_film;
        return true;
    }
    auto cached = read.task->poll();
    if (!cached) return false;
    read.task.reset();
    clips.cache_consulted = true;
    load_cached_clips(clips, std::move(*cached), images.edit());
    clips.done = clips.all_filled() || no_film;
    if (clips.all_filled()) logger.info("title clips from {}", path_text(read.folder));
    return true;
}

/// Writes the filmed clips into the cache on a loading thread: the three files' 8 MiB and their flushes held the
/// loading screen's frame for 20 to 230 ms on the main thread. A failure, or an end of the run before the files are
/// written, costs only the next start's time; each file is replaced whole or not at all.
void keep_clips(const render::Install& install, const TitleClips& clips) {
    auto folder = clip_cache_dir(&install);
    if (!folder) return;
    spawn_task([folder = std::move(*folder), slots = clips.slots] {
        (void)create_folders(folder);
        // A game ended while it wrote a clip leaves megabytes of its temporary file, which only a later write
        // of the clips comes to clear; the age spares the files of a game that writes its clips now.
        (void)remove_stale_temporaries(folder, stale_clip_age);
        for (std::size_t slot = 0; slot < slots.size(); ++slot)
            if (auto written = replace_file(folder / clip_file_name(slot), write_clip(slots[slot])); !written)
                logger.warn("title clip not kept: {}", written.error().message());
    }).detach();
}

void give_cameras_back(const Handle<Image>& capture_target, const ShotTarget* shot, GameCameras& cameras) {
    // Once the clips are done there is no capture target, and a camera without a target draws to the window.
    if (!capture_target) return;
    for (auto [camera, orbit] : cameras)
        if (camera->target == capture_target) camera.edit().target = shot ? shot->image : Handle<Image>{};
}

/// "Wettkampf.clip-015.jpg" for frame 15 of the competition's clip.
std::string frame_file_name(std::string_view stem, std::size_t number) {
    std::string digits = std::to_string(number);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return std::string(stem) + "-" + digits + ".jpg";
}

/// "Wettkampf-010.jpg" for the tenth capture of the competition's take.
std::string still_file_name(std::size_t slot, std::size_t number) {
    std::string stem = clip_file_name(slot);
    while (stem.ends_with(".clip"))
        stem.resize(stem.size() - 5);
    return frame_file_name(stem, number);
}

/// Numbers the take's captures of the right size and sends each to be encoded.
void encode_captures(TitleClips& clips, UVec2 capture) {
    if (!clips.take) return;
    TitleClips::Take& take = *clips.take;
    const auto stills = env_text("HALVORIA_FILM_STILLS");
    for (Bytes& pixels : take.frames->take_captures()) {
        if (pixels.size() != std::size_t{capture.x} * capture.y * 4) continue;
        FrameJob job{
            .pixels = std::move(pixels), .size = capture, .frames = take.frames, .number = take.frames_numbered};
        if (stills && take.frames_numbered % still_every == 0)
            job.still = path_from_text(*stills) / still_file_name(take.slot, take.frames_numbered);
        ++take.frames_numbered;
        spawn_task([job = std::move(job)]() mutable { encode_clip_frame(std::move(job)); }).detach();
    }
}

/// The slot to film next: the one whose course stands already, if any, else the first that is missing.
std::size_t next_slot(const TitleClips& clips, const course::BuiltFrom* built) {
    const std::optional<course::SiteId> site = built ? std::optional(built->site) : std::nullopt;
    if (site == course::SiteId::Kristallsee && clips.slots[0].empty()) return 0;
    if (site == course::SiteId::Himmelsleiter && clips.slots[1].empty()) return 1;
    if (site == course::SiteId::Kristallsee && clips.slots[2].empty()) return 2;
    for (std::size_t slot = 0; slot < clips.slots.size(); ++slot)
        if (clips.slots[slot].empty()) return slot;
    return 0;
}

course::SiteId slot_site(std::size_t slot) {
    return slot == 1 ? course::SiteId::Himmelsleiter : course::SiteId::Kristallsee;
}

/// The courses of the other empty slots, which can be built while this slot's course stands.
course::CoursesAhead courses_ahead(const TitleClips& clips, std::size_t slot) {
    course::CoursesAhead ahead;
    for (std::size_t other = 0; other < clips.slots.size(); ++other) {
        const course::BuiltFrom level = course::BuiltFrom::level(slot_site(other));
        if (clips.slots[other].empty() && slot_site(other) != slot_site(slot) &&
            std::ranges::find(ahead.requests, level) == ahead.requests.end())
            ahead.requests.push_back(level);
    }
    return ahead;
}

void dump_frames(const std::vector<Bytes>& frames, std::size_t slot) {
    const auto folder = env_text("HALVORIA_FILM_DUMP");
    if (!folder) return;
    const Path path = path_from_text(*folder);
    (void)create_folders(path);
    for (std::size_t i = 0; i < frames.size(); i += dump_every)
        (void)replace_file(path / frame_file_name(clip_file_name(slot), i), frames[i]);
}

/// Hands the take camera's last view to the game cameras, which draw into the capture target meanwhile.
void steer_game_cameras(const TitleClips::Take& take, const Handle<Image>& capture_target,
                        const render::WorldCollision* collision, GameCameras& cameras) {
    std::optional<OrbitView> view;
    if (take.camera_placed) {
        const std::optional<float> hit =
            collision ? render::collision_raycast(*collision, take.focus, take.camera_position) : std::nullopt;
        view = take_view(take.focus, take.camera_position, hit);
    }
    for (auto [camera, orbit] : cameras) {
        Camera& drawn = camera.edit();
        drawn.is_active = true;
        if (drawn.target != capture_target) drawn.target = capture_target;
        if (!view) continue;
        render::OrbitCamera& circling = orbit.edit();
        circling.focus = view->focus;
        circling.distance = view->distance;
        circling.yaw = view->yaw;
        circling.pitch = view->pitch;
        circling.target.reset();
        circling.input = false;
    }
}

void start_take(FilmWorld& world, std::size_t slot, Commands commands) {
    const Mode mode = slot_mode(slot);
    const course::Course& course = *world.course;
    logger.info("title clips: filming {}", enum_name(mode));
    const std::size_t start = take_start_node(course, mode);
    world.clips.edit().take = TitleClips::Take{.slot = slot};

    const ActorStage stage{.install = world.install,
                           .abilities = world.abilities,
                           .course = course,
                           .last_node = course.route.size() - 1,
                           .base_seed = static_cast<std::uint32_t>(slot) * take_seed_stride + take_seed_base};
    for (const CastMember& member : take_cast(mode, start, world.choice.hero)) {
        const Entity racer = spawn_title_actor(commands, stage,
                                               {.node = member.node,
                                                .name = member.name,
                                                .rating = member.rating,
                                                .hero = member.hero,
                                                .index = member.index});
        if (member.backdrop) {
            commands.entity(racer).insert(Backdrop{course.site});
            if (auto loadout = cast_loadout(world.abilities, member)) commands.entity(racer).insert(*loadout);
        } else {
            commands.entity(racer).insert(Actor{});
        }
        if (member.ghost) commands.entity(racer).insert(render::SpiritLook{ghost_tint});
    }
}

/// The frames of a finished take, in the order they were captured. Those that could not be encoded are left out.
std::vector<Bytes> take_frames(TakeFrames& frames) {
    std::vector<EncodedFrame> encoded = frames.take_encoded();
    std::ranges::sort(encoded, {}, &EncodedFrame::number);
    std::vector<Bytes> ordered;
    for (EncodedFrame& frame : encoded)
        if (!frame.jpeg.empty()) ordered.push_back(std::move(frame.jpeg));
    return ordered;
}

void end_take(FilmWorld& world, FilmScene& scene, Commands commands) {
    TitleClips& clips = world.clips.edit();
    const TitleClips::Take take = *clips.take;
    clips.take.reset();
    std::vector<Bytes> frames = take_frames(*take.frames);
    for (auto [entity, place] : scene.racers)
        commands.despawn(entity);
    logger.info("title clips: {} filmed, {} frames", enum_name(slot_mode(take.slot)), frames.size());
    dump_frames(frames, take.slot);
    if (frames.size() >= fewest_frames) load_clip_slot(clips, take.slot, std::move(frames), world.images.edit());
}

void advance_take(FilmWorld& world, FilmScene& scene, Commands commands) {
    TitleClips& clips = world.clips.edit();
    TitleClips::Take& take = *clips.take;
    take.elapsed += world.clock.delta();
    world.race_clock.edit().elapsed = take_race_time;
    if (world.aggression->value != take_aggression) world.aggression.edit().value = take_aggression;

    steer_game_cameras(take, clips.capture_target, world.collision, scene.cameras);
    std::vector<Vec3> positions;
    for (auto [entity, place] : scene.racers)
        positions.push_back(place.translation);
    take_camera_step(take, positions, *world.course, slot_mode(take.slot), world.clock.delta());

    if (take.next_capture <= take.elapsed && take.elapsed <= take.end) {
        take.next_capture += capture_interval;
        commands.spawn(Screenshot::of(clips.capture_target))
            .observe([frames = take.frames](On<ScreenshotCaptured> shot) {
                // An event is shared by its observers, so its pixels are copied.
                frames->add_capture(shot->picture->pixels);
            });
    }
    if (take.elapsed >= take.end + capture_grace && take.frames->encoded_count() >= take.frames_numbered)
        end_take(world, scene, commands);
}

} // namespace

bool filming_off(const RunMode& run) {
    return run.draw == DrawMode::Off || env_is_set("HALVORIA_NO_FILM");
}

void film_title_clips(FilmWorld world, FilmScene scene, Local<FilmSettle> settle, Local<ClipCacheRead> cache_read,
                      Commands commands) {
    if (!world.install) return;
    Mut<TitleClips>& clips = world.clips;
    if (!clips->cache_consulted && !env_is_set("HALVORIA_FILM_STILLS") &&
        !consult_cache(*world.install, clips.edit(), world.images, filming_off(world.run), *cache_read))
        return;

    if (clips->take) encode_captures(clips.edit(), film_capture_size(world.longest_side()));
    if (clips->all_filled() || filming_off(world.run)) {
        give_cameras_back(clips->capture_target, world.shot, scene.cameras);
        // Nothing draws into the target any more: it goes, and with it the pipelines that only the takes drew with.
        if (clips->capture_target) clips.edit().capture_target = Handle<Image>{};
        if (!clips->done && clips->all_filled()) {
            clips.edit().done = true;
            keep_clips(*world.install, *clips);
        }
        if (world.aggression->value != 1.0f) world.aggression.edit().value = 1.0f;
        world.ahead.set(course::CoursesAhead{});
        return;
    }

    const std::size_t slot = clips->take ? clips->take->slot : next_slot(*clips, world.built);
    const course::SiteId site = slot_site(slot);
    const course::BuiltFrom wanted = course::BuiltFrom::level(site);
    if (!clips->take && world.wanted->request != wanted) world.wanted.edit().request = wanted;

    const bool ready = world.built && *world.built == wanted && world.course && world.course->site == site &&
                       menu::built_fraction(scene.pieces) >= 1.0f;
    if (!ready) {
        settle->waiting = false;
        return;
    }
    world.ahead.set(courses_ahead(*clips, slot));
    const float now = world.clock.elapsed();
    if (!scene.new_meshes.empty() || !settle->waiting) {
        settle->waiting = true;
        settle->since = now;
    }
    if (clips->take) {
        advance_take(world, scene, commands);
        return;
    }
    if (now - settle->since > settle_seconds) start_take(world, slot, commands);
}

} // namespace halvoria
