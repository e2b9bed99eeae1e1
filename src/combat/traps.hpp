#pragma once

#include "base/prelude.hpp"
#include "base/trap_part.hpp"
#include "course/course.hpp"
#include "course/theme.hpp"
#include "course/trap.hpp"
#include "veldra-render/actors/collision/collider.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace veldra {
class App;
}

// Traps in the world: their clock, the parts that show them, the platforms that crumble, and what they have struck.
namespace halvoria::combat {

/// Resource: seconds of the clock that drives every trap. The race's own time during a race, else free-running.
struct TrapTime {
    float seconds = 0.0f;
};

/// Resource: the trap hits of all racers since the game started, by kind.
struct TrapLog {
    std::map<course::TrapKind, std::uint32_t> hits{};
};

/// A crumbling platform that is shaking or gone.
struct CrumbleState {
    /// What it collided with, while that is taken away.
    std::optional<render::Collider> collider{};
    /// Seconds of game time at which it began to shake.
    float start = 0.0f;
};

/// Resource: by the trap's index in the course, the platforms that are crumbling.
struct Crumbles {
    std::map<std::size_t, CrumbleState> platforms{};
};

/// Keeps the trap clock, moves the trap parts and moving pieces, lets platforms crumble and sets the ground's grip.
struct TrapsPlugin {
    void build(App& app);
};

/// The name that players see, such as "Sägependel". A section's theme has its own names for the fire trap and the
/// floating platform.
std::string trap_title(course::TrapKind kind, const course::Theme* theme = nullptr);

/// For each floating, sliding and riding platform, the piece that it moves and how far it is from its place.
std::vector<course::MovingOffset> platform_offsets(const course::Course& course, float time);

/// The pieces that an ice patch makes slippery, in the order of the traps.
std::vector<std::size_t> ice_pieces(const course::Course& course);

} // namespace halvoria::combat
