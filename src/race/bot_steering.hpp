#pragma once

#include "base/racer.hpp"
#include "veldra-engine/scene/transform.hpp"
#include "veldra-render/actors/units/unit.hpp"

#include <functional>
#include <optional>

namespace halvoria::course {
struct Course;
}

// How a bot follows the route. It moves only by giving its `Unit` the orders that a player could give.
namespace halvoria::race {

/// One bot in one frame.
struct BotBody {
    Entity entity;
    Bot& bot;
    const Racer& racer;
    render::Unit& unit;
    Transform& transform;
    /// Seconds of this frame, above 0.
    float dt = 0.0f;

    Vec3 position() const { return transform.translation; }

    /// These go by the horizontal part of the direction, whatever its length.
    void face(Vec3 direction) const;
    void steer(Vec3 direction, render::Gait gait) const;
    /// As `steer`, but slower where the whole gait would carry the unit more than `reach` metres along the direction
    /// within this frame: a long frame then ends at the aim instead of beyond it, over an edge. In the air, `landing`
    /// is the seconds until it comes down, after which it walks on to the frame's end.
    void steer_within(Vec3 direction, float reach, render::Gait gait, float landing = infinity) const;

    void stand() const;
};

/// What bots see of the course in this frame.
struct BotView {
    const course::Course& course;
    float trap_time = 0.0f;
    /// Whether the crumbling platform with this trap index has given way.
    std::function<bool(std::size_t trap)> crumbled;
};

/// Remembers a fall on a trapped step, which makes the bot warier there.
void note_falls(const BotBody& body, const course::Course& course);

/// Steers towards the goal and returns its position, for a rescue; nothing when the bot has no goal or rides a
/// jump pad's throw.
std::optional<Vec3> steer_in_air(const BotBody& body, const course::Course& course);

/// Walks, waits and jumps along the route.
void steer_on_ground(const BotBody& body, const BotView& view);

} // namespace halvoria::race
