/*
 * Times one frame of a world in which twelve units run and jump along the route of a built course
 * while some of its pieces move. The course's pieces become colliders, and those with a moving
 * trap also get a `Platform`. In each frame the platforms are placed first, from the clock, and
 * then the racers are steered or sent back to the start of their step. Frames run before the
 * measurement, so that it does not begin with a world at rest.
 */
#include "course/testing/box_world.hpp"
#include "figure.hpp"
#include "veldra-render/actors/testing/playground.hpp"

#include <algorithm>

namespace {

using namespace veldra;
using namespace veldra::render;
namespace course = halvoria::course;

constexpr std::size_t racer_count = 12;
/// A piece is this many boxes of twelve triangles, which is as much as the collision mesh of a real one.
constexpr int planks_per_piece = 4;

// `home` is the pose of the piece at rest. Each frame computes the pose from it anew, so no
// rounding error builds up over thousands of frames.
struct Platform {
    course::CourseTrap trap;
    Transform home;
};

/// Runs and jumps over one step of the route, again and again.
struct Lap {
    Vec3 from;
    Vec3 to;
};

// Builds the collider in the piece's own space: centred on it in x and z, and from its bottom to
// its top in height. The two halves change places because the bounds' y runs along x here and
// their x along z. With `half.x` = 4, a plank is 2 deep and the four begin at z = -4, -2, 0 and 2.
Collider planks_of(const course::PlacedPiece& piece) {
    const Vec2 half = course::world_bounds(piece).half;
    const Vec3 corner{-half.y, piece.bottom - piece.translation.y, -half.x};
    const Vec3 plank{2 * half.y, piece.top - piece.bottom, 2 * half.x / planks_per_piece};
    std::vector<Triangle> triangles;
    for (float index = 0; index < planks_per_piece; ++index) {
        const Vec3 min = corner + axis_z * plank.z * index;
        std::ranges::copy(testing::box_triangles(min, min + plank), std::back_inserter(triangles));
    }
    return {std::make_shared<const std::vector<Triangle>>(std::move(triangles))};
}

/// Returns how many pieces move.
std::size_t place_course(World& world, const course::Course& tower) {
    // Holds the entities in the order of `tower.pieces`, so that the piece index of a route node
    // finds its entity below.
    std::vector<Entity> pieces;
    pieces.reserve(tower.pieces.size());
    for (const course::PlacedPiece& piece : tower.pieces) {
        pieces.push_back(world.spawn(planks_of(piece), Transform{piece.translation, piece.rotation}));
    }
    using enum course::TrapKind;
    for (const course::CourseTrap& trap : tower.traps) {
        if (trap.kind != Float && trap.kind != Slide && trap.kind != Ride && trap.kind != Spin) continue;
        const Entity piece = pieces[tower.route[trap.node].piece];
        // The transform is copied while the piece still stands where it was spawned; taken after a
        // move, it would be no home.
        world.insert(piece, MovingCollider{}, Platform{trap, *world.get<Transform>(piece)});
    }
    return world.query<const Platform>().count();
}

void move_platforms(Query<const Platform, Transform> platforms, const GameClock& clock) {
    for (auto [platform, transform] : platforms) {
        // Starting from `home` drops the previous frame's displacement and turn, since both are
        // computed from the whole elapsed time and not from the last frame's.
        transform = platform.home;
        transform.translation += course::trap_displacement(platform.trap, clock.elapsed());
        // For a spinning piece `reach` acts as an angular speed: multiplied by the elapsed time it
        // gives the whole turn since the start.
        if (platform.trap.kind == course::TrapKind::Spin) transform.rotate_y(platform.trap.reach * clock.elapsed());
    }
}

void run_laps(Query<const Lap, Unit, Transform> racers) {
    for (auto [lap, unit, transform] : racers) {
        const Vec3 way = lap.to - transform.translation;
        // A lap ends within 0.3 of the target, seen from above, or when the target lies more than
        // 6 above the racer, which means that it fell. With the target at height 10, a racer at
        // 3.9 starts again.
        if (length(xz(way)) < 0.3f || way.y > 6.0f) transform.translation = lap.from;
        unit.steer(normalize_or_zero(horizontal(way)), run_gait);
        unit.jump();
    }
}

const bench::Subject units{
    "units", [] {
        constexpr auto site = course::SiteId::Himmelsleiter;
        const course::Course tower =
            course::build_course(course::BuiltFrom::level(site), course::box_world(site)).value();
        testing::Playground play;
        const std::size_t moving = place_course(play.world, tower);
        for (std::size_t racer = 0; racer < racer_count; ++racer) {
            // Spreads the racers evenly: on a route of 36 nodes they start at 0, 3, 6 and so on up
            // to 33. The route must have more than twelve nodes, or `node + 1` would run past its
            // end for the last racer.
            const std::size_t node = racer * tower.route.size() / racer_count;
            const Lap lap{tower.route[node].position, tower.route[node + 1].position};
            play.add_unit(lap.from, {.air_control = 2.5f, .probe_height = 0.55f, .step_height = 0.62f}, lap);
        }
        // The chain fixes the order of the two systems, platforms before racers.
        play.app.add(PreUpdate, chain(move_platforms, run_laps)).update(60);

        bench::at_most(
            fmt::format("a frame of twelve units on {} pieces, {} of them moving", tower.pieces.size(), moving),
            1000 * bench::median_seconds(2000, [&] { play.app.update(); }), 0.15, "ms");
    }};

} // namespace
