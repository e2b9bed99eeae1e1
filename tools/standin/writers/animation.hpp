#pragma once

#include "veldra-base/math.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace standin {

/// Names an animation: its id in the AnimationData table (0 stands still), and which of its variations.
struct AnimationId {
    // NOLINTNEXTLINE(google-explicit-constructor): a bare id is the first variation.
    constexpr AnimationId(std::uint16_t id = 0, std::uint16_t variation = 0) : id(id), variation(variation) {}
    auto operator<=>(const AnimationId&) const = default;

    std::uint16_t id;
    std::uint16_t variation;
};

struct Animation {
    AnimationId id;
    std::uint32_t duration_ms = 1000;
    /// The ground speed that the steps fit, in units a second.
    float move_speed = 0;
    std::uint16_t blend_ms = 150;
    /// How far the pose leaves the box around the unposed model; too little, and it is culled while still in view.
    float reach = 0;
    /// Keeps the keys in an .anim file.
    bool external = false;
    /// Keeps the animation in a parent skeleton, which implies a skeleton file.
    bool inherited = false;
    /// Plays that animation instead of keys of its own.
    std::optional<AnimationId> alias_of;
};

enum class Interpolation : std::uint16_t { Hold = 0, Linear = 1, Bezier = 2, Hermite = 3 };

template <class T>
struct Key {
    std::uint32_t time_ms = 0;
    T value{};
};

/// A value that may change over time:
///
///     surface.alpha = 0.5f;
///     bone.rotation.in(walk, {{0, back}, {500, forth}, {1000, back}});
///     bone.translation = Track<Vec3>::looping({{0, low}, {800, high}, {1600, low}});
template <class T>
struct Track {
    using Keys = std::vector<Key<T>>;

    Track() = default;
    // NOLINTNEXTLINE(google-explicit-constructor): most tracks are plain values.
    Track(T constant) : rest(constant) {}

    /// Repeats for ever whatever animation plays; the last key's time is the period.
    static Track looping(Keys keys) {
        Track track;
        track.loop = std::move(keys);
        return track;
    }

    Track& in(AnimationId animation, Keys keys) {
        by_animation[animation] = std::move(keys);
        return *this;
    }

    [[nodiscard]] bool empty() const { return !rest && by_animation.empty() && loop.empty(); }

    /// The value in every animation that has no keys of its own.
    std::optional<T> rest;
    std::map<AnimationId, Keys> by_animation;
    Keys loop;
    Interpolation interpolation = Interpolation::Linear;
};

/// Bones that the game looks for.
enum class KeyBone : std::int32_t {
    None = -1,
    LeftArm = 0,
    RightArm = 1,
    LeftShoulder = 2,
    RightShoulder = 3,
    Spine = 4,
    Waist = 5,
    Head = 6,
    Jaw = 7,
    Root = 26,
};

/// How a bone turns to point its x axis at the camera.
enum class Billboard : std::uint32_t { None = 0, Spherical = 0x8, AboutX = 0x10, AboutY = 0x20, AboutZ = 0x40 };

/// The tracks move the bone away from its unposed place, turning and scaling about the pivot.
struct Bone {
    /// Clothes that are a model of their own follow the wearer's bone of the same name.
    std::string name;
    /// An earlier bone.
    std::optional<std::uint8_t> parent;
    /// In model space, not relative to the parent.
    veldra::Vec3 pivot{0};
    KeyBone key_bone = KeyBone::None;
    Billboard billboard = Billboard::None;
    Track<veldra::Vec3> translation;
    Track<veldra::Quat> rotation;
    Track<veldra::Vec3> scale;
};

/// A place for items, riders and effects.
struct Attachment {
    std::uint32_t id = 0;
    std::uint16_t bone = 0;
    /// In model space.
    veldra::Vec3 position{0};
};

} // namespace standin
