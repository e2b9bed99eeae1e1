/*
 * Builds complete animated models from a few proportions: `biped` makes a figure on two legs,
 * `quadruped` one on four. Each places its bones first, then fits rigid mesh pieces to their
 * pivots, sets the attachment points, and last fills in the animations. The clip table feeds both
 * `animation_list`, which writes the headers, and `animate`, which samples a pose function into
 * keys, so ids and durations agree between the two. The bone constants index the poses, the bone
 * list and the mesh bindings alike, and `section_area` decides which part of the skin texture a
 * piece shows.
 */
#include "standin/content/figures/body.hpp"

#include "standin/art/shapes.hpp"

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <tuple>

namespace standin::figures {
namespace {

using namespace art;
using namespace veldra;

/// The animations that every figure has, as the game's animation table numbers them.
namespace anim {
constexpr std::uint16_t stand = 0, walk = 4, run = 5, walk_backwards = 13, stun = 14, jump_start = 37, jump = 38,
                        jump_end = 39, fall = 40, cast_directed = 51, cast_omni = 52, cast = 53, ride = 91,
                        land_running = 187;
/// Gestures: bow, roar, talk, laugh, cheer, wave, point, dance and kneel.
constexpr std::array<std::uint16_t, 9> gestures{17, 55, 60, 62, 64, 66, 68, 69, 70};
} // namespace anim

/// Keys for each animation; looping ones end where they begin.
constexpr int keys_per_animation = 8;
/// How far a pose reaches beyond the unposed figure, as a share of its height.
constexpr float reach_share = 0.6f;

// One row of the clip table. A `move_speed` of 0 means the clip does not travel. `loops` matters
// in `animate`, where it makes the last key repeat the first.
struct Clip {
    std::uint16_t id;
    std::uint32_t duration_ms;
    float move_speed = 0;
    bool loops = true;
};

/// The clips that a figure stores, with their speeds in yards a second.
const std::vector<Clip>& clips() {
    // Built once, on first use; C++ guards the initialisation of a function-local static against
    // concurrent calls, and the list is const afterwards.
    static const std::vector<Clip> all = [] {
        // Rows that stop after the duration stand in place and loop, by the defaults in `Clip`. An
        // id added here also needs a case in both pose functions, or it lands in their `default`
        // branch.
        std::vector<Clip> list{{anim::stand, 3000},
                               {anim::walk, 1000, 2.5f},
                               {anim::run, 700, 7.0f},
                               {anim::walk_backwards, 1200, 4.5f},
                               {anim::stun, 1200},
                               {anim::jump_start, 300, 0, false},
                               {anim::jump, 800},
                               {anim::jump_end, 350, 0, false},
                               {anim::fall, 900},
                               {anim::cast_directed, 1000, 0, false},
                               {anim::cast_omni, 1000, 0, false},
                               {anim::cast, 1200},
                               {anim::ride, 2000}};
        // Gestures play once through in two seconds. Their poses mostly rise and fall with a half
        // sine, so they need no separate clip for getting in or out.
        for (const std::uint16_t gesture : anim::gestures)
            list.push_back({gesture, 2000, 0, false});
        return list;
    }();
    return all;
}

// Membership in `anim::gestures` is the whole test, so a new gesture id is picked up here, in the
// clip table and in the storage flags together.
bool is_gesture(std::uint16_t id) {
    return std::ranges::find(anim::gestures, id) != anim::gestures.end();
}

bool is_cast(std::uint16_t id) {
    return id == anim::cast_directed || id == anim::cast_omni || id == anim::cast;
}

// Makes the header of each clip; the keys come from `animate`. `height` only scales the reach: a
// figure of height 2 gets 0.6 * 2 = 1.2. The storage decides which clips are flagged as kept
// elsewhere.
std::vector<Animation> animation_list(Storage storage, float height) {
    std::vector<Animation> list;
    for (const Clip& clip : clips()) {
        Animation& entry = list.emplace_back(Animation{.id = clip.id,
                                                       .duration_ms = clip.duration_ms,
                                                       .move_speed = clip.move_speed,
                                                       .reach = reach_share * height});
        // With `Skeleton` the gestures are external. With `ParentSkeleton` the casts are external
        // and the gestures are inherited instead, so no clip carries both flags. Any other storage
        // leaves both false.
        entry.external = (storage == Storage::Skeleton && is_gesture(clip.id)) ||
                         (storage == Storage::ParentSkeleton && is_cast(clip.id));
        entry.inherited = storage == Storage::ParentSkeleton && is_gesture(clip.id);
    }
    // An alias has no keys of its own, which is why it is added here and not to `clips()`:
    // `animate` never sees it. Its duration and speed repeat those of the run it points to, so
    // change them together.
    list.push_back({.id = anim::land_running, .duration_ms = 700, .move_speed = 7.0f, .alias_of = anim::run});
    return list;
}

/// A pose of the skeleton: each bone's turn against its parent, and where the body's centre is moved to.
template <std::size_t Bones>
struct Pose {
    std::array<Quat, Bones> turn;
    Vec3 lift{0};

    // Starts every bone unturned, so a pose function needs to name only the bones it moves.
    Pose() { turn.fill(quat_identity); }
};

/// Swings a hanging limb forward, or leans an upright one forward, about the left axis.
Quat swing(float angle) {
    return rotation_y(-angle);
}
Quat lean(float angle) {
    return rotation_y(angle);
}
/// Lifts a limb of the left side away from the body; give a negative angle for the right side.
Quat spread(float angle) {
    return rotation_x(angle);
}

// A sine that completes one cycle as `phase` goes from 0 to 1. `offset` is a share of a cycle, not
// an angle: 0.25 starts the wave at its peak, 0.5 runs it opposite to an unshifted one.
float wave(float phase, float offset = 0) {
    return std::sin(tau * (phase + offset));
}

/// Writes the keys of every clip into the bones.
template <std::size_t Bones>
void animate(std::vector<Bone>& bones, std::size_t lifted_bone,
             const std::function<Pose<Bones>(std::uint16_t clip, float phase)>& pose_of) {
    // `bones` must already hold at least `Bones` entries, indexed as the pose's turns are.
    // `pose_of` is called only during this call, so a caller may pass a lambda that captures its
    // locals by reference.
    for (const Clip& clip : clips()) {
        std::array<Track<Quat>::Keys, Bones> turns;
        Track<Vec3>::Keys lifts;
        // The bound is inclusive, giving nine keys for eight intervals, so that both the start and
        // the end of the clip have one.
        for (int key = 0; key <= keys_per_animation; ++key) {
            const float phase = static_cast<float>(key) / keys_per_animation;
            // Times are rounded to whole milliseconds: for the 700 ms run, key 1 lies at 0.125 *
            // 700 = 87.5 and is stored at 88, while key 8 lands exactly on 700.
            const auto time = static_cast<std::uint32_t>(std::lround(phase * static_cast<float>(clip.duration_ms)));
            // The last key of a looping clip is sampled at phase 0, not 1, so it equals the first
            // exactly, without the rounding residue of a sine taken at a full turn. A clip that
            // plays once gets its true end pose, such as the full crouch of `jump_start`.
            const Pose<Bones> pose = pose_of(clip.id, clip.loops && key == keys_per_animation ? 0.0f : phase);
            for (std::size_t bone = 0; bone < Bones; ++bone)
                turns[bone].push_back({time, normalize(pose.turn[bone])});
            lifts.push_back({time, pose.lift});
        }
        // Bone 0 is the root in both skeletons and gets no rotation keys, so a turn that a pose
        // gave it would be dropped. Everything attached to the root therefore stays still while
        // the figure moves.
        for (std::size_t bone = 1; bone < Bones; ++bone)
            bones[bone].rotation.in(clip.id, turns[bone]);
        // The lift goes onto a single bone and reaches the rest through their parents, so that
        // bone has to be an ancestor of everything that should rise and sink with the body.
        bones[lifted_bone].translation.in(clip.id, lifts);
    }
}

/// Keeps a mesh's triangles on one bone and its texture in one section.
Mesh on(Mesh mesh, std::uint8_t bone, Section section) {
    // Applies to the whole mesh passed in, so map and bind each piece before adding it to a larger
    // mesh that spans several bones or sections.
    return uv_mapped(std::move(mesh), section_area(section)).bind_to(bone);
}

/// A limb from `from` to `to`, thinning from `r0` to `r1`.
Mesh limb(Vec3 from, Vec3 to, float r0, float r1) {
    return tube({from, lerp(from, to, 0.5f), to}, {r0, lerp(r0, r1, 0.5f), r1}, 7);
}

/// An ellipsoid whose texture seam lies at the back, so that the front shows the middle of its picture.
Mesh blob(Vec3 centre, Vec3 radii, int sides = 10, int bands = 6) {
    // The half turn acts about the ellipsoid's own centre, and the move comes after it. In the
    // reverse order the turn would carry the piece to the opposite side of the origin.
    return transformed(ellipsoid(radii, sides, bands), at(centre) * turned_z(pi));
}

/// A horn that curls out and up from `root` on the side `side`.
Mesh horn(Vec3 root, float side, float size, Horns kind) {
    // `side` is 1 for left and -1 for right and mirrors the shape across the y axis. Antlers are
    // two tubes, a main beam and a tine that branches off it towards the front.
    if (kind == Horns::Antlers) {
        Mesh antler = tube(curve(root, root + Vec3(0, side * size, size * 0.6f),
                                 root + Vec3(-0.2f * size, side * 1.3f * size, 1.3f * size)),
                           {0.12f * size, 0.05f * size}, 5);
        antler.add(tube({root + Vec3(0, side * 0.6f * size, 0.5f * size),
                         root + Vec3(0.35f * size, side * 0.8f * size, 1.1f * size)},
                        {0.06f * size, 0.02f * size}, 5));
        return antler;
    }
    if (kind == Horns::Forward)
        return tube(curve(root, root + Vec3(0, side * 0.5f * size, 0.6f * size),
                          root + Vec3(0.7f * size, side * 0.6f * size, 0.7f * size)),
                    {0.16f * size, 0.01f}, 6);
    // Any kind not handled above ends up with this curled horn, `Horns::None` included, so callers
    // test for `None` before they call.
    return tube(curve(root, root + Vec3(-0.4f * size, side * 0.9f * size, 0.5f * size),
                      root + Vec3(0.3f * size, side * 0.9f * size, -0.2f * size)),
                {0.15f * size, 0.02f}, 6);
}

/// Names and places the bones of a skeleton, in any order.
struct Skeleton {
    // A reference to the caller's vector, which must outlive this helper and already have its full
    // size, because bones are assigned by index and not appended.
    std::vector<Bone>& bones;

    void operator()(std::uint8_t index, std::string name, std::optional<std::uint8_t> parent, Vec3 pivot,
                    KeyBone key = KeyBone::None) const {
        // Replaces the whole bone, including any keys it had, so all bones must be placed before
        // `animate` runs. Parents are given by index, which is why a child may be placed before
        // its parent.
        bones[index] = {.name = std::move(name), .parent = parent, .pivot = pivot, .key_bone = key};
    }
};

Attachment attach(std::uint32_t id, std::size_t bone, Vec3 position) {
    return {.id = id, .bone = static_cast<std::uint16_t>(bone), .position = position};
}

/// Bones of a figure on two legs.
namespace biped_bone {
// These numbers index both `Pose::turn` and the model's bone list. The root has to stay 0, since
// `animate` skips that index when it writes rotations.
constexpr std::uint8_t root = 0, waist = 1, spine = 2, head = 3, jaw = 4, left_shoulder = 5, left_elbow = 6,
                       right_shoulder = 7, right_elbow = 8, left_hip = 9, left_knee = 10, right_hip = 11,
                       right_knee = 12, tail = 13;
// Must be one more than the highest index above; it sizes the pose, the bone list and the key
// arrays.
constexpr std::size_t count = 14;
} // namespace biped_bone

// Works out the pose for one moment of a clip, from its arguments alone. Angles are in radians and
// relative to the parent bone. Lifts are shares of `hip_height`, so tall and short figures move
// alike. `hunch` is the build's standing stoop, to which the clips add their own lean.
Pose<biped_bone::count> biped_pose(std::uint16_t clip, float phase, float hip_height, float hunch) {
    using namespace biped_bone;
    Pose<count> pose;
    auto& t = pose.turn;
    // The hips swing in opposition, and a knee bends one way only, because `max` cuts off the half
    // wave that would bend it forwards. In a walk at phase 0.75 the left hip is at -0.45, fully
    // back, and the left knee at about -0.7 * 0.81 = -0.57, while the right knee is straight. The
    // lambda captures `phase` by reference and so sees later changes to it.
    const auto legs = [&](float stride, float knee_bend, float offset) {
        const float s = wave(phase, offset);
        t[left_hip] = swing(stride * s);
        t[right_hip] = swing(-stride * s);
        t[left_knee] = swing(-knee_bend * std::max(0.0f, -wave(phase, offset + 0.1f)));
        t[right_knee] = swing(-knee_bend * std::max(0.0f, wave(phase, offset + 0.1f)));
    };
    // Each arm swings against the leg of its own side, hence the minus on the left where `legs`
    // has it on the right. This overwrites both shoulders and elbows, so a clip that wants a
    // different arm pose must adjust them after the call.
    const auto arms = [&](float swing_angle, float elbow, float out) {
        const float s = wave(phase);
        t[left_shoulder] = swing(-swing_angle * s) * spread(out);
        t[right_shoulder] = swing(swing_angle * s) * spread(-out);
        t[left_elbow] = t[right_elbow] = swing(elbow);
    };
    // Defaults for clips that leave the trunk alone. The head takes back 60% of the stoop to keep
    // the face up: with a hunch of 0.5 the head turns by -0.3 and ends 0.2 forward overall. A case
    // that assigns the spine replaces this value, which is why those cases add `hunch` again.
    t[spine] = lean(hunch);
    t[head] = lean(-0.6f * hunch);
    switch (clip) {
    case anim::stand:
        arms(0.03f, 0.15f, 0.1f);
        t[spine] = lean(hunch + 0.03f * wave(phase));
        t[head] = lean(-0.6f * hunch) * rotation_z(0.15f * wave(phase, 0.2f));
        // Breathing sinks the body and never raises it: the factor `1 + wave` runs from 0 to 2, so
        // the hips move between 0 and 1.2% of their height below rest.
        pose.lift.z = -0.006f * hip_height * (1 + wave(phase));
        break;
    case anim::walk:
    case anim::walk_backwards: {
        // Walking backwards is the walk played in reverse, so phase 0.25 shows the pose of 0.75.
        // The loop still closes, as the first and last keys are both sampled at phase 0 and both
        // become 1 here.
        const float p = clip == anim::walk ? phase : 1 - phase;
        // Has to come before `legs` and `arms`, which read `phase` through their captures. The
        // tail at the end of the function follows the reversed phase as well.
        phase = p;
        legs(0.45f, 0.7f, 0);
        arms(0.35f, 0.25f, 0.08f);
        t[waist] = rotation_z(0.08f * wave(phase));
        // The absolute value gives two rises per cycle, one for each step. The quarter offset puts
        // the high points at phases 0 and 0.5, where the legs pass each other, and the low ones
        // where they are furthest apart.
        pose.lift.z = 0.025f * hip_height * std::abs(wave(phase, 0.25f));
        break;
    }
    case anim::run:
        legs(0.85f, 1.5f, 0);
        arms(0.75f, 1.3f, 0.12f);
        t[spine] = lean(hunch + 0.25f);
        t[waist] = rotation_z(0.12f * wave(phase));
        // The constant part keeps a runner lower on average: the hips range from 4% below rest at
        // full stride to 2% above it as the legs pass.
        pose.lift.z = 0.06f * hip_height * std::abs(wave(phase, 0.25f)) - 0.04f * hip_height;
        break;
    case anim::stun:
        arms(0.1f, 0.4f, 0.25f);
        t[head] = lean(0.35f) * rotation_x(0.3f * wave(phase));
        t[spine] = lean(hunch + 0.2f) * rotation_x(0.08f * wave(phase));
        break;
    case anim::jump_start:
    case anim::jump_end: {
        // One pose serves both ends of a jump: the crouch deepens from 0 to 1 on the way in and
        // unwinds from 1 to 0 on landing.
        const float crouch = clip == anim::jump_start ? phase : 1 - phase;
        t[left_hip] = t[right_hip] = swing(0.9f * crouch);
        t[left_knee] = t[right_knee] = swing(-1.6f * crouch);
        t[spine] = lean(hunch + 0.4f * crouch);
        arms(0, 0.5f, 0.1f);
        // Multiplies onto the shoulder that `arms` has just set, pulling it backwards while
        // keeping its outward spread; before that call the result would be overwritten.
        t[left_shoulder] = t[left_shoulder] * swing(-0.6f * crouch);
        t[right_shoulder] = t[right_shoulder] * swing(-0.6f * crouch);
        pose.lift.z = -0.3f * hip_height * crouch;
        break;
    }
    case anim::jump:
        // The airborne pose is nearly frozen. Apart from the tail, just this hip sways by 0.1,
        // enough to keep a long jump from looking like a still picture.
        t[left_hip] = swing(1.1f + 0.1f * wave(phase));
        t[right_hip] = swing(0.4f);
        t[left_knee] = swing(-1.7f);
        t[right_knee] = swing(-0.9f);
        t[left_shoulder] = swing(2.4f) * spread(0.3f);
        t[right_shoulder] = swing(2.2f) * spread(-0.3f);
        t[left_elbow] = t[right_elbow] = swing(0.3f);
        t[spine] = lean(hunch - 0.1f);
        break;
    case anim::fall:
        t[left_hip] = swing(0.5f * wave(phase));
        t[right_hip] = swing(-0.5f * wave(phase));
        t[left_knee] = t[right_knee] = swing(-0.6f);
        // 1.9 radians lifts the arms somewhat above shoulder level. The two sides have different
        // offsets, 0.3 and 0.55, so that they flail out of step.
        t[left_shoulder] = spread(1.9f + 0.5f * wave(phase, 0.3f));
        t[right_shoulder] = spread(-1.9f - 0.5f * wave(phase, 0.55f));
        t[spine] = lean(hunch - 0.25f);
        t[head] = lean(-0.3f);
        break;
    case anim::cast_directed:
    case anim::cast_omni:
    case anim::cast: {
        // A half sine that goes from 0 to 1 at mid-clip and back to 0. Casts thus start and end
        // with the arms lowered, which also lets the looping one repeat without a jump.
        const float rise = std::sin(pi * phase);
        arms(0, 0.3f, 0.1f);
        // A directed cast raises the right arm to 1.5 radians, almost level in front, while the
        // left follows slightly. The other two throw both arms up to 2.6, well overhead. The
        // elbows keep the bend that `arms` gave them.
        t[right_shoulder] = swing(clip == anim::cast_directed ? 1.5f * rise : 2.6f * rise) * spread(-0.15f);
        t[left_shoulder] =
            clip == anim::cast_directed ? swing(0.4f * rise) * spread(0.3f) : swing(2.6f * rise) * spread(0.15f);
        t[spine] = lean(hunch - 0.15f * rise);
        t[head] = lean(-0.25f * rise);
        break;
    }
    case anim::ride:
        // The rider's feet stand on the saddle: sit the hips down onto it, legs astride.
        t[left_hip] = swing(1.3f) * spread(0.45f);
        t[right_hip] = swing(1.3f) * spread(-0.45f);
        // The knees take back the 1.3 that the hips swing forward, so that the thighs lie forward
        // and the shins hang down.
        t[left_knee] = t[right_knee] = swing(-1.3f);
        arms(0.05f, 1.1f, 0.15f);
        t[left_shoulder] = t[left_shoulder] * swing(0.5f);
        t[right_shoulder] = t[right_shoulder] * swing(0.5f);
        t[spine] = lean(hunch + 0.15f + 0.04f * wave(phase));
        // Sinks the hips by most of the leg length, with a small bob: for a hip height of 1 the
        // lift stays between -0.87 and -0.83.
        pose.lift.z = -0.85f * hip_height + 0.02f * hip_height * wave(phase);
        break;
    default: {
        // The gestures: each lifts the arms, bends and turns in its own way.
        const std::size_t kind =
            static_cast<std::size_t>(std::ranges::find(anim::gestures, clip) - anim::gestures.begin());
        const float up = std::sin(pi * phase);
        // Three cycles per gesture. At the eight sampled intervals it takes the values 0, 0.71,
        // -1, 0.71, 0, -0.71, 1, -0.71 and 0, so it is back at zero when the gesture ends.
        const float beat = wave(phase * 3);
        arms(0.05f, 0.3f, 0.1f);
        // The labels are positions in `anim::gestures`, so the order of that array and of these
        // cases must change together. Position 8, the kneel, is handled by `default`, as is an id
        // that the array does not hold.
        switch (kind) {
        case 0:
            t[spine] = lean(hunch + 0.9f * up);
            t[head] = lean(0.3f * up);
            break;
        case 1:
            t[left_shoulder] = spread(1.2f * up);
            t[right_shoulder] = spread(-1.2f * up);
            t[spine] = lean(hunch - 0.3f * up);
            t[head] = lean(-0.5f * up);
            break;
        case 2:
            t[right_shoulder] = swing(0.8f + 0.3f * beat);
            t[right_elbow] = swing(1.2f);
            t[head] = rotation_z(0.2f * beat);
            break;
        case 3:
            t[spine] = lean(hunch - 0.25f * up + 0.08f * beat);
            t[head] = lean(-0.4f * up);
            break;
        case 4:
            t[left_shoulder] = swing(2.8f * up) * spread(0.3f);
            t[right_shoulder] = swing(2.8f * up) * spread(-0.3f);
            // The absolute value keeps the hop above the ground, where the plain beat would also
            // push the figure down below it.
            pose.lift.z = 0.1f * hip_height * std::abs(beat);
            break;
        case 5:
            t[right_shoulder] = spread(-2.6f * up);
            t[right_elbow] = spread(-0.6f * beat);
            break;
        case 6:
            t[right_shoulder] = swing(1.5f * up);
            t[right_elbow] = swing(0.05f);
            t[head] = rotation_z(-0.3f * up);
            break;
        case 7:
            t[waist] = rotation_z(0.5f * beat);
            // Both arms get the same sign of spread here, unlike the mirrored signs elsewhere, so
            // they sway to one side together.
            t[left_shoulder] = swing(1.6f) * spread(0.6f * beat);
            t[right_shoulder] = swing(1.6f) * spread(0.6f * beat);
            pose.lift.z = 0.05f * hip_height * std::abs(beat);
            break;
        default:
            // The left thigh comes forward and its shin stays upright, since the knee undoes the
            // hip's turn; the right shin folds back under a straight thigh. The drop of the hips
            // below belongs to these angles and has to be tuned with them.
            t[left_hip] = swing(1.5f * up);
            t[left_knee] = swing(-1.5f * up);
            t[right_knee] = swing(-1.4f * up);
            pose.lift.z = -0.45f * hip_height * up;
            break;
        }
        break;
    }
    }
    // The tail wags in all clips except the ride, where it stays at rest. It is posed whether or
    // not the build shows a tail, as the bone exists in both cases.
    if (clip != anim::ride) t[tail] = rotation_z(0.3f * wave(phase));
    return pose;
}

/// Bones of a figure on four legs.
namespace beast_bone {
// The order is relied on by arithmetic: `front_left + leg` and `front_left_low + leg` reach the
// legs for `leg` 0 to 3, the front pair first and left before right. Leg 2, for instance, is bone
// 6, `back_left`, and its shin is bone 10.
constexpr std::uint8_t root = 0, body = 1, chest = 2, head = 3, front_left = 4, front_right = 5, back_left = 6,
                       back_right = 7, front_left_low = 8, front_right_low = 9, back_left_low = 10, back_right_low = 11,
                       tail = 12;
constexpr std::size_t count = 13;
} // namespace beast_bone

// The four-legged counterpart of `biped_pose`, likewise computed from its arguments alone. Lifts
// are shares of the beast's full height here, not of its hip height.
Pose<beast_bone::count> beast_pose(std::uint16_t clip, float phase, float height) {
    using namespace beast_bone;
    Pose<count> pose;
    auto& t = pose.turn;
    // Left and right legs of a pair are half a cycle apart, and `pair_offset` delays the back pair
    // against the front. The walk's 0.25 spreads the four footfalls evenly at 0, 0.5, 0.25 and
    // 0.75; the run's 0.12 brings front and back closer together.
    const auto gait = [&](float stride, float knee, float pair_offset) {
        const std::array<float, 4> offsets{0, 0.5f, pair_offset, pair_offset + 0.5f};
        for (std::size_t leg = 0; leg < 4; ++leg) {
            const float s = wave(phase, offsets[leg]);
            t[front_left + leg] = swing(stride * s);
            // The quarter offset makes the bend peak while the leg travels forward, which lifts
            // the foot, and `max` leaves the leg straight as it moves back. Front and back joints
            // then fold in opposite directions.
            const float bend = std::max(0.0f, wave(phase, offsets[leg] + 0.25f));
            t[front_left_low + leg] = leg < 2 ? swing(-knee * bend) : swing(knee * bend);
        }
    };
    // Set before the switch so that a case can replace it, as the jump and the fall do.
    t[tail] = rotation_z(0.35f * wave(phase));
    switch (clip) {
    case anim::walk:
    case anim::walk_backwards:
        gait(0.4f, 0.6f, 0.25f);
        t[head] = lean(0.08f * wave(phase, 0.1f));
        pose.lift.z = 0.015f * height * std::abs(wave(phase));
        break;
    case anim::ride:
        // A beast that rides sits down onto the saddle, its legs folded under it.
        t[front_left] = t[front_right] = swing(1.3f);
        // The back legs stretch behind as far as the front ones reach ahead, and the lower legs
        // turn the other way to fold them in.
        t[back_left] = t[back_right] = swing(-1.3f);
        t[front_left_low] = t[front_right_low] = swing(-1.2f);
        t[back_left_low] = t[back_right_low] = swing(1.2f);
        pose.lift.z = -0.55f * height + 0.02f * height * wave(phase);
        break;
    case anim::run:
        gait(0.75f, 1.0f, 0.12f);
        t[chest] = lean(0.1f * wave(phase));
        t[head] = lean(0.15f * wave(phase, 0.2f));
        pose.lift.z = 0.06f * height * std::abs(wave(phase, 0.25f));
        break;
    case anim::jump_start:
    case anim::jump_end: {
        const float crouch = clip == anim::jump_start ? phase : 1 - phase;
        // Just the lower legs fold in a crouch, front and back in opposite directions, while the
        // body sinks by up to a fifth of the height.
        for (std::size_t leg = 0; leg < 4; ++leg)
            t[front_left_low + leg] = leg < 2 ? swing(-0.7f * crouch) : swing(0.7f * crouch);
        pose.lift.z = -0.2f * height * crouch;
        break;
    }
    case anim::jump:
    case anim::fall:
        // A held pose for both clips: nothing in it depends on `phase`, so all their keys are
        // alike.
        t[front_left] = t[front_right] = swing(0.9f);
        t[back_left] = t[back_right] = swing(-0.8f);
        t[head] = lean(-0.2f);
        t[tail] = lean(-0.6f);
        break;
    // Standing, stun, the casts and the gestures arrive here. Standing gets a faint nod and a slow
    // look from side to side. The others nod twice with more force, scaled by `up` so that the
    // movement fades to nothing at both ends.
    default: {
        const float up = std::sin(pi * phase);
        const float bob = clip == anim::stand ? 0.05f * wave(phase) : 0.4f * up * wave(phase * 2);
        t[head] = lean(bob) * rotation_z(clip == anim::stand ? 0.2f * wave(phase, 0.3f) : 0.0f);
        // Casts and gestures share one sign, a raised left foreleg with the chest leaning back;
        // stun passes this by and keeps the nod alone.
        if (is_gesture(clip) || is_cast(clip)) {
            t[front_left] = swing(0.9f * up);
            t[chest] = lean(-0.25f * up);
        }
        break;
    }
    }
    return pose;
}

} // namespace

// Gives a section's rectangle in texture coordinates from 0 to 1. `TorsoLower`, for example, is
// column 3 of row 0: its corner is (0.75, 0) and its size 0.25 by 0.25. Both kinds of figure use
// the same grid, so whatever paints a skin has to follow this layout.
veldra::Rect section_area(Section section) {
    // A 4 x 4 grid of cells; the head takes the upper left quarter.
    const auto cell = [](float column, float row, float columns = 1, float rows = 1) {
        return Rect::from_size({0.25f * column, 0.25f * row}, {0.25f * columns, 0.25f * rows});
    };
    switch (section) {
    case Section::Head: return cell(0, 0, 2, 2);
    case Section::TorsoUpper: return cell(2, 0);
    case Section::TorsoLower: return cell(3, 0);
    case Section::ArmUpper: return cell(2, 1);
    case Section::ArmLower: return cell(3, 1);
    case Section::LegUpper: return cell(0, 2);
    case Section::LegLower: return cell(1, 2);
    case Section::Foot: return cell(2, 2);
    case Section::Hand: return cell(3, 2);
    case Section::Hair: return cell(0, 3);
    case Section::Eye: return cell(1, 3);
    case Section::Horn: return cell(2, 3);
    case Section::Muzzle: return cell(3, 3);
    }
    // Reached just for a value outside the listed sections, which then shares the muzzle's cell.
    return cell(3, 3);
}

// The one source for the head's size: a figure of height 2 with a head factor of 1 gets 0.085 * 2
// = 0.17.
float head_radius(const Build& build) {
    return 0.085f * build.height * build.head;
}

// Derives all sizes from the height and the build's factors. The body is one part in the skin
// texture; hair and clothes become parts of their own, each with a geoset code. The storage
// affects the animation flags alone, not the shape or the keys.
Model biped(const Build& b, TextureRef skin, TextureRef cape, Storage storage) {
    using namespace biped_bone;
    const float h = b.height;
    // The qualified name is needed because the new local is already in scope in its own
    // initialiser and would hide the function.
    const float head_radius = figures::head_radius(b);
    // Measured down from the top so that the crown ends near `height` whatever the head's size.
    // With a height of 2 and a radius of 0.17 the neck is at 1.677, the head's centre at about
    // 1.839 and the crown at about 2.012.
    const float neck_z = h - 1.9f * head_radius;
    const float hip_z = b.legs * h;
    const float shoulder_z = neck_z - 0.035f * h;
    const float shoulder_y = 0.12f * h * b.girth;
    const float hip_y = 0.055f * h * b.girth;
    // The square root lets limbs thicken more slowly than the trunk: a girth of 1.44 widens the
    // shoulders by 44% but the limbs by 20%.
    const float thick = 0.028f * h * b.limbs * std::sqrt(b.girth);
    const float upper_arm = 0.17f * h * b.arm_length;
    const float forearm = 0.15f * h * b.arm_length;
    const float knee_z = 0.52f * hip_z;
    const float ankle_z = 0.07f * hip_z;
    const Vec3 head_centre(0.02f * h, 0, neck_z + 0.95f * head_radius);

    // Sized up front because `Skeleton` writes by index.
    std::vector<Bone> bones(count);
    const Skeleton bone{bones};
    bone(root, "root", std::nullopt, Vec3(0), KeyBone::Root);
    bone(waist, "waist", root, {0, 0, hip_z}, KeyBone::Waist);
    bone(spine, "spine", waist, {0, 0, hip_z + 0.1f * h}, KeyBone::Spine);
    bone(head, "head", spine, {0, 0, neck_z}, KeyBone::Head);
    // The poses never turn the jaw, so the snout, tusks and beard bound to it move with the head.
    bone(jaw, "jaw", head, head_centre + Vec3(0.5f * head_radius, 0, -0.5f * head_radius), KeyBone::Jaw);
    bone(left_shoulder, "shoulder_l", spine, {0, shoulder_y, shoulder_z}, KeyBone::LeftShoulder);
    bone(left_elbow, "elbow_l", left_shoulder, {0, shoulder_y + 0.02f * h, shoulder_z - upper_arm}, KeyBone::LeftArm);
    bone(right_shoulder, "shoulder_r", spine, {0, -shoulder_y, shoulder_z}, KeyBone::RightShoulder);
    bone(right_elbow, "elbow_r", right_shoulder, {0, -shoulder_y - 0.02f * h, shoulder_z - upper_arm},
         KeyBone::RightArm);
    bone(left_hip, "hip_l", waist, {0, hip_y, hip_z});
    bone(left_knee, "knee_l", left_hip, {0.01f * h, hip_y, knee_z});
    bone(right_hip, "hip_r", waist, {0, -hip_y, hip_z});
    bone(right_knee, "knee_r", right_hip, {0.01f * h, -hip_y, knee_z});
    // Placed even for a build without a tail, because the poses and `animate` address all `count`
    // bones.
    bone(tail, "tail", waist, {-0.08f * h, 0, hip_z});

    Mesh body;
    // Torso: a chest over a belly, and a neck.
    const float chest_height = neck_z - hip_z;
    // Chest and belly overlap on purpose-built spans: the chest covers 0.17 to 1.07 of the trunk's
    // height and the belly -0.20 to 0.44. They hang on different bones, so the overlap keeps the
    // waist closed when the spine leans.
    body.add(
        on(blob({0, 0, hip_z + 0.62f * chest_height}, {0.085f * h * b.girth, shoulder_y * 1.05f, 0.45f * chest_height}),
           spine, Section::TorsoUpper));
    body.add(on(blob({0.005f * h * b.belly, 0, hip_z + 0.12f * chest_height},
                     {0.08f * h * b.belly, 0.11f * h * std::max(b.girth, b.belly), 0.32f * chest_height}),
                waist, Section::TorsoLower));
    body.add(on(cylinder(0.35f * head_radius, 0.6f * head_radius, 7), spine, Section::TorsoUpper),
             at({0.01f * h, 0, neck_z - 0.3f * head_radius}));

    // Head, with what sticks out of it.
    body.add(on(blob(head_centre, {head_radius, 0.9f * head_radius, 1.02f * head_radius}, 12, 7), head, Section::Head));
    const Vec3 face = head_centre + Vec3(0.85f * head_radius, 0, -0.15f * head_radius);
    if (b.snout) {
        body.add(on(blob(face + Vec3(0.35f * head_radius, 0, -0.25f * head_radius),
                         {0.6f * head_radius, 0.45f * head_radius, 0.38f * head_radius}, 8, 5),
                    jaw, Section::Muzzle));
    } else {
        const float nose = b.big_nose ? 0.5f : 0.22f;
        body.add(on(transformed(cone(0.18f * head_radius, nose * head_radius, 5), at(face) * turned_y(half_pi)), head,
                    Section::Head));
    }
    // Builds left, then right, with `side` mirroring every y offset. Most sizes are multiples of
    // the head's radius, so the features grow with the head.
    for (const float side : {1.0f, -1.0f}) {
        const Vec3 ear = head_centre + Vec3(0, side * 0.85f * head_radius, 0.1f * head_radius);
        Mesh shape;
        switch (b.ears) {
        case Ears::Round:
            shape = blob(ear, {0.15f * head_radius, 0.12f * head_radius, 0.22f * head_radius}, 6, 4);
            break;
        case Ears::Pointed:
            shape = tube({ear, ear + Vec3(-0.2f, side * 0.7f, 0.35f) * head_radius}, {0.2f * head_radius, 0.01f}, 4);
            break;
        case Ears::Long:
            shape = tube({ear, ear + Vec3(-0.4f, side * 1.6f, 0.5f) * head_radius}, {0.22f * head_radius, 0.01f}, 4);
            break;
        case Ears::Animal:
            // Animal ears sit higher and closer to the middle than the other kinds, and the turn
            // about x tips them outwards on both sides.
            shape = transformed(cone(0.3f * head_radius, 0.8f * head_radius, 5),
                                at(ear + Vec3(0, -side * 0.25f, 0.55f) * head_radius) * turned_x(-side * 0.4f));
            break;
        case Ears::Fins:
            shape = tube({ear, ear + Vec3(-0.6f, side * 0.8f, 0.6f) * head_radius}, {0.3f * head_radius, 0.05f}, 3);
            break;
        }
        // Animal ears are textured from the hair cell, the other kinds from the head's.
        body.add(on(shape, head, b.ears == Ears::Animal ? Section::Hair : Section::Head));
        if (b.horns != Horns::None)
            body.add(
                on(horn(head_centre + Vec3(0, side * 0.55f, 0.6f) * head_radius, side, 1.4f * head_radius, b.horns),
                   head, Section::Horn));
        if (b.tusks)
            body.add(on(tube(curve(face + Vec3(0, side * 0.4f, -0.45f) * head_radius,
                                   face + Vec3(0.4f, side * 0.5f, -0.3f) * head_radius,
                                   face + Vec3(0.35f, side * 0.55f, 0.25f) * head_radius, 4),
                             {0.09f * head_radius, 0.01f}, 5),
                        jaw, Section::Horn));
        // Eyes that stand out a little, so that the face reads from afar.
        body.add(on(blob(head_centre + Vec3(0.9f, side * 0.33f, 0.12f) * head_radius, Vec3(0.12f * head_radius), 6, 4),
                    head, Section::Eye));
    }
    if (b.beard)
        body.add(on(transformed(cone(0.7f * head_radius, 1.1f * head_radius, 8),
                                at(face + Vec3(-0.2f, 0, -0.35f) * head_radius) * turned_y(pi)),
                    jaw, Section::Hair));

    // Arms and hands.
    std::array<Vec3, 2> wrists{};
    // The meshes start from the pivots in `bones`, so moving a joint moves its limb with it. The
    // results in `wrists`, left at 0 and right at 1, are used again for the gloves and the
    // attachments.
    for (const auto& [side, shoulder, elbow] :
         {std::tuple{1.0f, left_shoulder, left_elbow}, std::tuple{-1.0f, right_shoulder, right_elbow}}) {
        const Vec3 top = bones[shoulder].pivot;
        const Vec3 joint = bones[elbow].pivot;
        const Vec3 wrist = joint + Vec3(0.02f * h, side * 0.01f * h, -forearm);
        wrists[side > 0 ? 0 : 1] = wrist;
        // A ball wider than the arm, 1.45 against 1.15 times `thick`, covers the joint when the
        // rigid upper arm turns. At the elbow both halves have a radius of 0.95 instead, so that
        // they meet flush.
        body.add(on(blob(top, Vec3(1.45f * thick), 7, 5), shoulder, Section::ArmUpper));
        body.add(on(limb(top, joint, 1.15f * thick, 0.95f * thick), shoulder, Section::ArmUpper));
        body.add(on(limb(joint, wrist, 0.95f * thick, 0.75f * thick), elbow, Section::ArmLower));
        // There is no wrist bone: the hand is bound to the elbow and stays in line with the
        // forearm.
        body.add(on(
            blob(wrist + Vec3(0.01f * h, 0, -0.04f * h), {0.035f * h * b.limbs, 0.025f * h * b.limbs, 0.05f * h}, 7, 4),
            elbow, Section::Hand));
    }
    // Legs and feet.
    std::array<Vec3, 2> ankles{};
    for (const auto& [side, hip, knee] :
         {std::tuple{1.0f, left_hip, left_knee}, std::tuple{-1.0f, right_hip, right_knee}}) {
        const Vec3 top = bones[hip].pivot;
        const Vec3 joint = bones[knee].pivot;
        const Vec3 ankle(0, top.y, ankle_z);
        ankles[side > 0 ? 0 : 1] = ankle;
        // Starts a little above the hip joint, inside the belly, so that no gap opens when the leg
        // swings.
        body.add(on(limb(top + Vec3(0, 0, 0.03f * h), joint, 1.6f * thick, 1.15f * thick), hip, Section::LegUpper));
        body.add(on(limb(joint, ankle, 1.15f * thick, 0.85f * thick), knee, Section::LegLower));
        // The foot follows the knee bone, as there is none for the ankle. It reaches from 0.02 of
        // the height behind the ankle to 0.12 in front.
        body.add(on(blob({0.05f * h, top.y, 0.45f * ankle_z + 0.01f},
                         {0.07f * h, 0.032f * h * b.limbs, 0.6f * ankle_z + 0.02f * h}, 8, 4),
                    knee, Section::Foot));
    }
    if (b.tail) {
        const Vec3 start = bones[tail].pivot + Vec3(0, 0, -0.02f * h);
        body.add(
            on(tube(curve(start, start + Vec3(-0.25f * h, 0, -0.1f * h), start + Vec3(-0.3f * h, 0, -0.35f * h), 5),
                    {1.1f * thick, 0.3f * thick}, 6),
               tail, Section::Hair));
    }

    // The body goes in first and names no geoset; the parts added below each name theirs.
    std::vector<ModelPart> parts{{.mesh = body, .surface = {.texture = skin}}};
    const auto add_geoset = [&](std::uint16_t code, Mesh mesh, Surface surface) {
        parts.push_back({.mesh = std::move(mesh), .surface = std::move(surface), .geoset = code});
    };
    // Hair: a cap over the scalp, and a longer mane down the back.
    if (!b.hairless) {
        Mesh short_hair =
            on(transformed(ellipsoid({1.08f * head_radius, 0.98f * head_radius, 0.8f * head_radius}, 10, 4),
                           at(head_centre + Vec3(-0.08f * head_radius, 0, 0.3f * head_radius)) * turned_z(pi)),
               head, Section::Hair);
        // The long hair contains the cap as well, so each of the two geosets is a full hairstyle
        // by itself. The mane is bound to the spine, which lets it lie on the back while the head
        // turns.
        Mesh long_hair = short_hair;
        long_hair.add(on(blob(head_centre + Vec3(-0.8f * head_radius, 0, -0.9f * head_radius),
                              {0.5f * head_radius, 0.8f * head_radius, 1.2f * head_radius}, 8, 5),
                         spine, Section::Hair));
        add_geoset(geoset::hair_short, short_hair, {.texture = skin});
        add_geoset(geoset::hair_long, long_hair, {.texture = skin});
    }
    // Clothes that change the outline; their colours come from the body's painted texture.
    Mesh gloves, boots, sleeves;
    // Side 0 is the left, matching how `wrists` and `ankles` were filled. Each garment is a shell
    // with larger radii than the limb under it, such as 1.45 to 1.05 for the boot over a shin of
    // 1.15 to 0.85; thinner ones would sink into the skin.
    for (std::size_t side = 0; side < 2; ++side) {
        const std::uint8_t elbow = side == 0 ? left_elbow : right_elbow;
        const std::uint8_t knee = side == 0 ? left_knee : right_knee;
        gloves.add(on(limb(wrists[side] + Vec3(0, 0, 0.05f * h), wrists[side] - Vec3(0, 0, 0.01f * h), 1.35f * thick,
                           1.1f * thick),
                      elbow, Section::Hand));
        boots.add(on(limb(bones[knee].pivot - Vec3(0, 0, 0.12f * hip_z), ankles[side], 1.45f * thick, 1.05f * thick),
                     knee, Section::LegLower));
        sleeves.add(
            on(transformed(lathe({{0.9f * thick, 0}, {1.9f * thick, -0.6f * forearm}}, 8), at(bones[elbow].pivot)),
               elbow, Section::ArmLower));
    }
    add_geoset(geoset::gloves, gloves, {.texture = skin});
    add_geoset(geoset::boots, boots, {.texture = skin});
    // The sleeves flare and are open at the cuff, so their inside can be seen and both faces must
    // be drawn. The same holds for the robe.
    add_geoset(geoset::sleeves, sleeves, {.texture = skin, .two_sided = true});
    // The whole skirt is bound to the waist and does not follow the legs, so it is cut as a cone
    // that widens downwards to leave them room.
    add_geoset(geoset::robe,
               on(lathe({{0.13f * h * b.girth, knee_z * 0.6f}, {0.1f * h * std::max(b.girth, b.belly), hip_z}}, 10),
                  waist, Section::LegUpper),
               {.texture = skin, .two_sided = true});
    // A single flat quad behind the back. It skips `on`, because it has a texture of its own and
    // is not to be squeezed into a cell of the skin.
    Mesh cloak = Mesh().add_quad(
        {-0.1f * h * b.girth, -shoulder_y, 0.45f * hip_z}, {-0.1f * h * b.girth, shoulder_y, 0.45f * hip_z},
        {-0.09f * h * b.girth, 0.9f * shoulder_y, shoulder_z}, {-0.09f * h * b.girth, -0.9f * shoulder_y, shoulder_z});
    add_geoset(geoset::cape, cloak.bind_to(spine), {.texture = cape, .two_sided = true});

    // Both vectors are moved from here on, so later code reads the bones through `model.bones`.
    Model model{.parts = std::move(parts), .bones = std::move(bones)};
    const std::vector<Bone>& placed = model.bones;
    // Points that must stay steady, such as those above the head and at the feet, hang on the
    // root, which has no keys. Hand points use the elbow bones for want of wrists, with offsets
    // from the stored wrist positions. Positions are in the model's space, like the pivots, not
    // relative to the bone.
    model.attachments = {
        attach(point::shield, left_elbow, wrists[0] + Vec3(0, 0.03f * h, 0.05f * h)),
        attach(point::right_hand, right_elbow, wrists[1] + Vec3(0.02f * h, 0, -0.04f * h)),
        attach(point::left_hand, left_elbow, wrists[0] + Vec3(0.02f * h, 0, -0.04f * h)),
        attach(3, right_elbow, placed[right_elbow].pivot),
        attach(4, left_elbow, placed[left_elbow].pivot),
        attach(point::right_shoulder, right_shoulder, placed[right_shoulder].pivot + Vec3(0, 0, 0.02f * h)),
        attach(point::left_shoulder, left_shoulder, placed[left_shoulder].pivot + Vec3(0, 0, 0.02f * h)),
        attach(point::helmet, head, head_centre),
        attach(12, spine, {-0.1f * h, 0, shoulder_z - 0.1f * h}),
        attach(15, spine, {0.1f * h, 0, shoulder_z - 0.1f * h}),
        attach(17, head, face),
        attach(18, root, {0, 0, 1.15f * h}),
        attach(19, root, Vec3(0)),
        attach(20, head, head_centre),
        attach(21, left_elbow, wrists[0] + Vec3(0.02f * h, 0, -0.04f * h)),
        attach(22, right_elbow, wrists[1] + Vec3(0.02f * h, 0, -0.04f * h)),
        attach(26, spine, {-0.11f * h, -0.05f * h, shoulder_z - 0.05f * h}),
        attach(27, spine, {-0.11f * h, 0.05f * h, shoulder_z - 0.05f * h}),
        attach(28, spine, {-0.12f * h, 0, shoulder_z - 0.12f * h}),
        attach(29, root, {0, 0, 1.6f * h}),
        attach(30, spine, {-0.11f * h, 0.06f * h, shoulder_z}),
        attach(31, spine, {-0.11f * h, -0.06f * h, shoulder_z}),
        attach(32, waist, {0, 0.11f * h, hip_z}),
        attach(33, waist, {0, -0.11f * h, hip_z}),
        attach(34, spine, {0.09f * h, 0, shoulder_z - 0.08f * h}),
    };
    model.animations = animation_list(storage, h);
    const float hunch = b.hunch;
    // The bone count is spelled out because it cannot be deduced from a lambda passed as a
    // `std::function`. The lift goes to the waist, the ancestor of the trunk and both legs, so the
    // whole figure rises and sinks.
    animate<count>(model.bones, waist,
                   [&](std::uint16_t clip, float phase) { return biped_pose(clip, phase, hip_z, hunch); });
    return model;
}

// Follows the same order as `biped` but yields a single part with no geosets. It borrows cells
// named for a two-legged body: the neck, for example, takes `ArmUpper`, and the chest
// `TorsoLower`.
Model quadruped(const Beast& beast, TextureRef skin, Storage storage) {
    using namespace beast_bone;
    const float h = beast.height;
    const float half_length = 0.5f * beast.length;
    const float body_radius = 0.22f * h * beast.girth;
    // The trunk hangs down from the back line. For a height and girth of 1 the back is at 0.9, the
    // body's radius is 0.22, its centre and the leg tops are at 0.68, and the knees at 0.306.
    const float back_z = h - 0.1f * h;
    const float body_z = back_z - body_radius;
    const float leg_top = body_z;
    const float knee_z = 0.45f * leg_top;
    const float leg_radius = 0.06f * h * beast.legs * std::sqrt(beast.girth);
    const float head_radius = 0.16f * h * beast.head;
    const Vec3 neck_base(half_length * 0.9f, 0, body_z + 0.3f * body_radius);
    const Vec3 head_centre = neck_base + Vec3(0.25f * h, 0, 0.35f * h * beast.neck);

    std::vector<Bone> bones(count);
    const Skeleton bone{bones};
    // Dividing by the girth and multiplying by its capped value stops the legs from moving apart
    // beyond a girth of 1.2. At height 1 and girth 2 they stand 0.198 from the middle, not 0.33.
    // The girth must not be zero.
    const float leg_y = 0.75f * body_radius / beast.girth * std::min(beast.girth, 1.2f);
    bone(root, "root", std::nullopt, Vec3(0), KeyBone::Root);
    bone(body, "body", root, {0, 0, body_z}, KeyBone::Waist);
    bone(chest, "chest", body, {0.4f * half_length, 0, body_z}, KeyBone::Spine);
    bone(head, "head", chest, neck_base, KeyBone::Head);
    // Listed in the order of the leg bones: front left, front right, back left, back right.
    const std::array<Vec3, 4> hips{
        Vec3(0.75f * half_length, leg_y, leg_top), Vec3(0.75f * half_length, -leg_y, leg_top),
        Vec3(-0.75f * half_length, leg_y, leg_top), Vec3(-0.75f * half_length, -leg_y, leg_top)};
    // The front legs hang on the chest and the back ones on the body, so a leaning chest takes the
    // forelegs along.
    for (std::uint8_t leg = 0; leg < 4; ++leg) {
        bone(front_left + leg, fmt::format("leg_{}", leg), leg < 2 ? chest : body, hips[leg]);
        bone(front_left_low + leg, fmt::format("shin_{}", leg), front_left + leg, {hips[leg].x, hips[leg].y, knee_z});
    }
    bone(tail, "tail", body, {-half_length, 0, body_z + 0.4f * body_radius});

    Mesh mesh;
    // Wool thickens the trunk sideways and upwards but not lengthwise, and leaves the skeleton and
    // the leg spacing as they are.
    const float fluff = beast.wool ? 1.25f : 1.0f;
    mesh.add(on(blob({0, 0, body_z}, {half_length * 1.05f, fluff * body_radius, fluff * body_radius}, 12, 7), body,
                Section::TorsoUpper));
    // The chest reaches from 0.05 to 1.05 of the half length, ending level with the body's front,
    // so the two stay joined when the chest leans.
    mesh.add(on(blob({0.55f * half_length, 0, body_z + 0.05f * body_radius},
                     {0.5f * half_length, fluff * 1.05f * body_radius, fluff * 1.08f * body_radius}, 10, 6),
                chest, Section::TorsoLower));
    // The neck starts at the head bone's pivot and is bound to that bone, so neck and head turn as
    // one from the shoulders.
    mesh.add(on(limb(neck_base, head_centre - Vec3(0.05f * h, 0, 0.05f * h), 0.55f * body_radius,
                     0.45f * head_radius / beast.head * beast.head),
                head, Section::ArmUpper));
    mesh.add(on(blob(head_centre, {1.1f * head_radius, 0.8f * head_radius, 0.85f * head_radius}, 10, 6), head,
                Section::Head));
    mesh.add(on(blob(head_centre + Vec3(0.95f * head_radius, 0, -0.25f * head_radius),
                     {0.75f * head_radius, 0.55f * head_radius, 0.5f * head_radius}, 8, 5),
                head, Section::Muzzle));
    for (const float side : {1.0f, -1.0f}) {
        const Vec3 ear = head_centre + Vec3(-0.35f, side * 0.55f, 0.6f) * head_radius;
        const float ear_length = beast.long_ears ? 1.1f : 0.55f;
        mesh.add(on(tube({ear, ear + Vec3(-0.3f, side * 0.4f, 1.0f) * ear_length * head_radius},
                         {0.22f * head_radius, 0.02f}, 4),
                    head, Section::Hair));
        if (beast.horns != Horns::None)
            mesh.add(on(
                horn(head_centre + Vec3(0.0f, side * 0.35f, 0.7f) * head_radius, side, 1.1f * head_radius, beast.horns),
                head, Section::Horn));
        if (beast.tusks)
            mesh.add(on(tube(curve(head_centre + Vec3(1.3f, side * 0.35f, -0.5f) * head_radius,
                                   head_centre + Vec3(1.7f, side * 0.55f, -0.3f) * head_radius,
                                   head_centre + Vec3(1.6f, side * 0.5f, 0.2f) * head_radius, 4),
                             {0.12f * head_radius, 0.01f}, 5),
                        head, Section::Horn));
        mesh.add(on(blob(head_centre + Vec3(0.6f, side * 0.62f, 0.25f) * head_radius, Vec3(0.13f * head_radius), 6, 4),
                    head, Section::Eye));
    }
    if (beast.mane) {
        const Vec3 crest = lerp(neck_base, head_centre, 0.5f) + Vec3(-0.12f * h, 0, 0.12f * h);
        mesh.add(on(tube(curve(neck_base + Vec3(-0.1f * h, 0, 0.3f * body_radius), crest,
                               head_centre + Vec3(-0.6f * head_radius, 0, 0.7f * head_radius), 5),
                         {0.35f * body_radius, 0.25f * body_radius, 0.1f * body_radius}, 5),
                    head, Section::Hair));
    }
    for (std::uint8_t leg = 0; leg < 4; ++leg) {
        const Vec3& top = hips[leg];
        const Vec3 knee{top.x, top.y, knee_z};
        // The front feet stand slightly ahead of the knee and the back ones slightly behind it,
        // which widens the stance.
        const Vec3 hoof{top.x + (leg < 2 ? 0.02f : -0.02f) * h, top.y, 0.06f * h};
        // Begins a tenth of the height above the hip joint, inside the trunk, to hide the joint as
        // the leg swings.
        mesh.add(on(limb(top + Vec3(0, 0, 0.1f * h), knee, 1.6f * leg_radius, leg_radius), front_left + leg,
                    Section::LegUpper));
        mesh.add(on(limb(knee, hoof, leg_radius, 0.8f * leg_radius), front_left_low + leg, Section::LegLower));
        mesh.add(on(transformed(cylinder(1.1f * leg_radius, 0.07f * h, 7), at({hoof.x, hoof.y, 0})),
                    front_left_low + leg, Section::Foot));
    }
    const Vec3 tail_root = bones[tail].pivot;
    const float tail_length = beast.long_tail ? 0.55f * h : 0.15f * h;
    mesh.add(on(tube(curve(tail_root, tail_root + Vec3(-0.3f * tail_length, 0, 0.1f * tail_length),
                           tail_root + Vec3(-0.6f * tail_length, 0, -0.8f * tail_length), 5),
                     {0.5f * leg_radius, 0.9f * leg_radius, 0.2f * leg_radius}, 6),
                tail, Section::Hair));

    Model model{.parts = {{.mesh = mesh, .surface = {.texture = skin}}}, .bones = std::move(bones)};
    // The saddle hangs on the body bone, which carries the lift, so a rider moves with the beast's
    // gait.
    model.attachments = {
        attach(point::saddle, body, {0.1f * half_length, 0, back_z + 0.02f * h}),
        attach(18, root, {0, 0, 1.25f * h}),
        attach(19, root, Vec3(0)),
        attach(20, head, head_centre),
        // A beast casts from its muzzle, where a figure on two legs casts from its hands.
        attach(21, head, head_centre + Vec3(1.6f, 0.3f, -0.25f) * head_radius),
        attach(22, head, head_centre + Vec3(1.6f, -0.3f, -0.25f) * head_radius),
        attach(34, chest, {half_length, 0, body_z}),
    };
    // The reach is taken from the larger dimension, as a beast may be longer than it is tall: at
    // height 1 and length 2 it is 0.6 * 2 = 1.2.
    model.animations = animation_list(storage, std::max(h, beast.length));
    // The lift goes to the body, from which the chest, the legs, the head and the tail all
    // descend.
    animate<count>(model.bones, body, [&](std::uint16_t clip, float phase) { return beast_pose(clip, phase, h); });
    return model;
}

} // namespace standin::figures
