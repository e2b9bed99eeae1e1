#pragma once

#include "course/ground.hpp"
#include "course/piece.hpp"
#include "course/route.hpp"
#include "course/tiers.hpp"
#include "veldra-base/fatal.hpp"
#include "veldra-base/random.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string_view>
#include <vector>

// Players on different machines get the same tower from one seed only because every random draw, also of an attempt
// that fails, happens in the same order. Never draw twice in one expression, whose order the compiler may choose.
namespace halvoria::course {

using CourseRng = Xorshift64;

/// One entry, with a chance in proportion to its `weight`. Takes exactly one draw.
template <class Choice>
const Choice& pick(CourseRng& rng, std::span<const Choice> choices) {
    ensure(!choices.empty(), "a list to pick from has entries");
    float total = 0.0f;
    for (const Choice& choice : choices)
        total += choice.weight;
    float rest = rng.unit() * total;
    for (const Choice& choice : choices) {
        if (rest < choice.weight) return choice;
        rest -= choice.weight;
    }
    return choices.back();
}

/// Feet and the undersides of moving platforms stay this far above the water.
inline constexpr float water_clearance = 0.8f;
/// Pieces and paths stay this far above the ground.
inline constexpr float ground_clearance = 0.1f;

struct RideRecord {
    /// The route node on the platform.
    std::size_t node = 0;
    Vec3 direction{0.0f};
    float length = 0.0f;
};

/// A run of boards that is ridden on a mount, by its first and last route node.
struct GallopWay {
    std::size_t first = 0;
    std::size_t last = 0;
};

/// Where a route's set pieces are. Each becomes a trap once the route stands.
struct SetPieces {
    /// Route nodes on a launch pad.
    std::vector<std::size_t> launch_pads;
    std::vector<RideRecord> rides;
    std::vector<GallopWay> gallops;
};

/// Why a piece has no room, in the order of testing.
enum class Misfit : std::uint8_t { Ground, Shore, Pieces, Corridor, Shortcut, Jumps };

/// What went wrong how often, for the debug log. Never rewound.
struct Rejections {
    std::uint32_t room_fails = 0;
    std::uint32_t jump_fails = 0;
    std::uint32_t walk_fails = 0;
    std::uint32_t way_off_fails = 0;
    /// By `Misfit`.
    std::array<std::uint32_t, 6> room_reasons{};
    std::map<std::string_view, std::uint32_t> notes;
};

/// A state of the builder to go back to.
struct Checkpoint {
    std::size_t piece_count = 0;
    std::size_t route_count = 0;
    Vec3 heading{0.0f};
    RouteNode last_node;
};

/// How a model's longer horizontal side lies to a direction.
enum class Orientation : std::uint8_t { Along, Across };

/// A drawn model at a drawn scale.
struct DrawnModel {
    std::uint32_t fdid = 0;
    /// Null when the model could not be read.
    SharedShape shape;
    float scale = 1.0f;
};

/// A course in the making. Steps extend the route from its last node, the cursor.
struct CourseBuilder {
    ShapeLookup shapes;
    GroundQuery ground;
    CourseRng rng;
    float water_level = 0.0f;
    /// Extra room around pieces on a site with a rock; 0 elsewhere, which also turns `path_clear` off.
    float rock_margin = 0.0f;

    std::vector<PlacedPiece> pieces;
    std::vector<RouteNode> route;
    SetPieces set_pieces;
    /// The direction of travel: a horizontal unit vector.
    Vec3 heading{0.0f, 0.0f, 1.0f};
    /// Written into every new piece and node.
    std::size_t section = 0;
    /// From 0 in the first section to 1 in the last.
    float progress = 0.0f;
    /// Of the section's theme; may be null.
    const PieceSet* piece_set = nullptr;
    Rejections rejections;

    [[nodiscard]] const RouteNode& cursor() const;

    /// Where to jump off the cursor's piece in a direction.
    [[nodiscard]] Vec3 cursor_edge(Vec3 direction) const;

    /// Appends the piece and gives its index.
    std::size_t add_piece(PlacedPiece piece);

    void jump_to(Vec3 takeoff, std::size_t piece, Vec3 landing);
    void walk_to(std::size_t piece, Vec3 point);

    [[nodiscard]] Checkpoint checkpoint() const;

    /// Takes back all that was built since. The generator goes on, so that the next try differs.
    void rewind(const Checkpoint& checkpoint);

    /// Counts a rejection under a literal label. Always false, so that a failed attempt can return it.
    bool reject(std::string_view label);

    /// Whether the straight line between two points, or the arc of a jump, keeps clear of the site's rock.
    [[nodiscard]] bool path_clear(Vec3 from, Vec3 to, bool arc) const;

    [[nodiscard]] bool can_walk(Vec3 from, Vec3 to) const;
    [[nodiscard]] bool is_dry(float height) const { return height > water_level + water_clearance; }

    /// The theme's, the general or the tier's list of one family. One draw.
    ModelList choose_list(ModelList PieceSet::* family, const StepParams& params);

    /// A model and a scale in its range. Two draws. At a `spread` below 1 the scale leans to the largest.
    DrawnModel draw_model(ModelList list, std::optional<float> spread = std::nullopt);

    /// The heading, turned by a draw from a fan of this width in radians, and by `offset`.
    Vec3 draw_direction(float fan, float offset = 0.0f);

    /// The model as a piece whose `anchor`, in model space, lies on `target`.
    [[nodiscard]] PlacedPiece place_piece_at(const DrawnModel& model, Orientation orientation, Vec3 direction,
                                             Vec3 anchor, Vec3 target) const;
};

/// Calls `attempt` until it succeeds, at most `tries` times.
bool retry(int tries, auto attempt) {
    for (int tried = 0; tried < tries; ++tried) {
        if (attempt()) return true;
    }
    return false;
}

} // namespace halvoria::course
