// The systems of the title clips' filming, for the plugin and for tests.
#pragma once

#include "base/built_from.hpp"
#include "base/phase.hpp"
#include "base/prelude.hpp"
#include "base/race_choice.hpp"
#include "base/race_clock.hpp"
#include "base/racer.hpp"
#include "base/title_clips.hpp"
#include "combat/ability.hpp"
#include "course/course.hpp"
#include "course/course_readiness.hpp"
#include "course/wanted_course.hpp"
#include "showcase/clip_file.hpp"
#include "showcase/title_actors.hpp"
#include "veldra-base/image_codec.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-engine/render/mesh_instance.hpp"
#include "veldra-engine/render/status.hpp"
#include "veldra-engine/ui/node.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"

namespace veldra::render {
struct Install;
class WorldCollision;
} // namespace veldra::render

namespace halvoria {

struct ShotTarget;

/// System, at start-up: the placeholder poster, the capture target and the empty `TitleClips`.
void create_title_clips(Assets<Image>& images, const AdapterInfo* adapter, Commands commands);

/// System: the title's interface draws over black; every other screen draws over the world.
void ui_camera_clear(const State<Phase>& phase, Query<Mut<Camera>, With<DefaultUiCamera>> cameras);

using GameCameras = Query<Mut<Camera>, Mut<render::OrbitCamera>>;

/// What the film reads and writes of the game.
struct FilmWorld {
    using Params =
        SystemParams<const GameClock&, const render::Install*, const combat::AbilityList&, const RaceChoice&,
                     Mut<TitleClips>, Mut<Assets<Image>>, const course::Course*, const course::BuiltFrom*,
                     Mut<course::WantedCourse>, Mut<course::CoursesAhead>, Mut<race::RaceClock>, Mut<race::Aggression>,
                     const ShotTarget*, const render::WorldCollision*, const AdapterInfo*, const RunMode&>;
    const GameClock& clock;
    const render::Install* install;
    const combat::AbilityList& abilities;
    const RaceChoice& choice;
    Mut<TitleClips> clips;
    Mut<Assets<Image>> images;
    const course::Course* course;
    const course::BuiltFrom* built;
    Mut<course::WantedCourse> wanted;
    /// The courses of the takes after this one, built while it is filmed.
    Mut<course::CoursesAhead> ahead;
    Mut<race::RaceClock> race_clock;
    Mut<race::Aggression> aggression;
    const ShotTarget* shot;
    const render::WorldCollision* collision;
    const AdapterInfo* adapter;
    const RunMode& run;

    std::uint32_t longest_side() const { return adapter ? adapter->max_image_side : max_image_side; }
};

/// The entities that the film watches and moves.
struct FilmScene {
    using Params = SystemParams<Query<Entity, Added<MeshInstance>>, menu::PieceAnswers,
                                Query<Entity, const Transform, WithAny<Actor, Backdrop>>, GameCameras>;
    Query<Entity, Added<MeshInstance>> new_meshes;
    menu::PieceAnswers pieces;
    Query<Entity, const Transform, WithAny<Actor, Backdrop>> racers;
    GameCameras cameras;
};

/// How long the course of the next take has stood still.
struct FilmSettle {
    bool waiting = false;
    /// Seconds of game time.
    float since = 0.0f;
};

/// The reading of the clips that the cache holds.
struct ClipCacheRead {
    std::optional<Task<CachedClips>> task{};
    Path folder{};
};

/// System: reads the clips from the cache once, films the missing ones one take at a time, and writes them back.
void film_title_clips(FilmWorld world, FilmScene scene, Local<FilmSettle> settle, Local<ClipCacheRead> cache_read,
                      Commands commands);

} // namespace halvoria
