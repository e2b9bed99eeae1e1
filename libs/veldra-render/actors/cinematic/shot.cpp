/*
 * Works out which shot of a film is on at a given time and where its camera stands and looks.
 * `active_shot` lays the shots end to end by way of `shot_starts` and gives a time within the
 * shot, which `evaluate_shot` and `fade_opacity` take. `evaluate_shot` eases that time into a
 * fraction of the path, moves the remembered anchor frame on by `dt` and lets `Aim` find the
 * target. The anchor frame and the aim live in `ShotState`, so each run of a shot needs its own
 * state, fresh at the start.
 */
#include "veldra-render/actors/cinematic/shot.hpp"

#include "veldra-base/easing.hpp"

namespace veldra::render {
namespace {

constexpr float least_duration = 0.001f;
/// A camera that looks ahead shows this much of a climb or a dive.
constexpr float ahead_tilt = 0.35f;
/// The frame turns after its anchor more lazily than it moves.
constexpr float heading_follow_share = 0.5f;

// Keeps the sign, unlike a square.
float cube(float value) {
    return value * value * value;
}

// Both halves of `InOut` meet at 0.5: a progress of 0.25 gives 0.0625, and 0.75 gives 0.9375. A
// curve may overshoot, so its value is clamped to the path, and one that yields no value falls
// back to linear.
float eased(const Shot& shot, float progress) {
    switch (shot.easing) {
    case ShotEasing::Linear: break;
    case ShotEasing::In: return cube(progress);
    case ShotEasing::Out: return 1.0f - cube(1.0f - progress);
    case ShotEasing::InOut: return progress < 0.5f ? 4.0f * cube(progress) : 1.0f - 0.5f * cube(2.0f - 2.0f * progress);
    case ShotEasing::Curve: return clamp01(sample_keys(shot.easing_curve, progress).value_or(progress));
    }
    return progress;
}

AnchorFrame follow_anchor(const Shot& shot, ShotState& state, float dt, const AnchorLookup& anchor_frame) {
    const auto now = shot.anchor ? anchor_frame(*shot.anchor) : std::nullopt;
    // Only the first call takes the anchor as it is. If the lookup finds nothing then, the shot
    // keeps the identity frame to its end, even if the anchor turns up later.
    if (!std::exchange(state.started, true)) state.anchor = now;
    if (!state.anchor) return {};
    AnchorFrame& frame = *state.anchor;
    // An anchor that vanishes later leaves the frame where it last was.
    if (now && shot.follow > 0.0f) {
        const float fraction = ease_fraction(1.0f / shot.follow, dt);
        frame.position = lerp(frame.position, now->position, fraction);
        frame.heading = normalize(glm::slerp(frame.heading, now->heading, heading_follow_share * fraction));
    }
    // The heading is followed in the state either way, but handed out only on request.
    return shot.turn_with_anchor ? frame : AnchorFrame{frame.position};
}

/// Finds the point to look at, for each kind of `ShotLook`.
struct Aim {
    Vec3 in_world(Vec3 point) const { return frame.position + frame.heading * point; }
    Vec3 camera() const { return in_world(path.point(fraction)); }

    Vec3 operator()(const LookAtPoint& look) const { return in_world(look.point); }
    Vec3 operator()(const LookAlongPath& look) const { return in_world(look.path.point(fraction)); }

    Vec3 operator()(const LookAtEntity& look) const {
        if (const auto subject = anchor_frame(look.entity)) {
            const Vec3 wanted = subject->position + look.offset;
            // The first sighting is taken at once, as there is nothing to lag behind yet.
            const bool lags = stored && look.smoothing > 0.0f;
            stored = lags ? lerp(*stored, wanted, ease_fraction(1.0f / look.smoothing, dt)) : wanted;
        } else if (!stored) {
            stored = camera() + path.tangent(fraction);
        }
        return *stored;
    }

    Vec3 operator()(LookAhead) const {
        const Vec3 ahead = path.tangent(fraction) * Vec3(1.0f, ahead_tilt, 1.0f);
        // A path that stands still has no direction, and normalizing a zero vector would give NaN.
        return camera() + (length_squared(ahead) < 1e-6f ? -axis_z : normalize(ahead));
    }

    // Filled by position in `evaluate_shot`, so the order of the members matters. `stored` refers
    // into the shot's state, which lets the const operators write to it.
    const CameraPath& path;
    float fraction;
    AnchorFrame frame;
    std::optional<Vec3>& stored;
    float dt;
    const AnchorLookup& anchor_frame;
};

} // namespace

ShotPose evaluate_shot(const Shot& shot, ShotState& state, float time, float dt, const AnchorLookup& anchor_frame) {
    // A shot without length is at its end at once. Roll and field of view are sampled at this
    // plain progress, the path at the eased one.
    const float progress = shot.duration > 0.0f ? clamp01(time / std::max(shot.duration, least_duration)) : 1.0f;
    const Aim aim{shot.path, eased(shot, progress), follow_anchor(shot, state, dt, anchor_frame), state.aim,
                  dt,        anchor_frame};
    return {.position = aim.camera(),
            .target = std::visit(aim, shot.look),
            .roll = sample_keys(shot.roll, progress).value_or(0.0f),
            .fov = sample_keys(shot.fov, progress)};
}

float fade_opacity(const Shot& shot, float time) {
    // With a `fade_out` of 2 in a shot of 10 seconds, the picture is half black at 9. Where both
    // fades overlap, the darker one wins.
    const float fading_in = shot.fade_in > 0.0f ? 1.0f - time / shot.fade_in : 0.0f;
    const float fading_out = shot.fade_out > 0.0f ? 1.0f - (shot.duration - time) / shot.fade_out : 0.0f;
    return clamp01(std::max(fading_in, fading_out));
}

std::vector<float> shot_starts(std::span<const Shot> shots) {
    std::vector<float> starts(shots.size(), 0.0f);
    for (std::size_t index = 1; index < shots.size(); ++index) {
        const Shot& before = shots[index - 1];
        // Shots of 5 and 4 seconds with a blend of 1 start at 0 and 4. The overlap is held to the
        // length of either shot, so no dissolve reaches back before the previous shot's start.
        const float overlap = std::max(std::min({shots[index].blend, shots[index].duration, before.duration}), 0.0f);
        starts[index] = starts[index - 1] + before.duration - overlap;
    }
    return starts;
}

std::optional<ActiveShot> active_shot(std::span<const Shot> shots, float film_time) {
    if (shots.empty()) return std::nullopt;
    const std::vector<float> starts = shot_starts(shots);
    std::size_t index = shots.size() - 1;
    // From the back, so that during a dissolve the incoming shot is the one found.
    while (index > 0 && starts[index] > film_time)
        --index;

    const Shot& shot = shots[index];
    // Before the film this holds the first moment of the first shot, and after it the last moment
    // of the last.
    ActiveShot active{{index, std::max(std::min(film_time - starts[index], shot.duration), 0.0f)}};
    if (const float blend = std::min(shot.blend, shot.duration); index > 0 && active.shown.time < blend) {
        active.outgoing = ShotTime{index - 1, film_time - starts[index - 1]};
        // The blend is above zero here, because the time is not negative and lies below it. Half a
        // second into a blend of 2, the old shot still makes 0.75 of the picture.
        active.outgoing_opacity = 1.0f - active.shown.time / blend;
    }
    return active;
}

} // namespace veldra::render
