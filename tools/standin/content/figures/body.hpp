#pragma once

#include "standin/writers/model.hpp"
#include "veldra-base/math.hpp"

#include <array>
#include <cstdint>

// The figures' bodies: low-poly solids on a skeleton that walks, runs, jumps, rides, casts and gestures.

namespace standin::figures {

/// The parts of a body's texture that clothes paint over, numbered as the texture layout's sections.
enum class Section : std::uint8_t {
    ArmUpper = 0,
    ArmLower = 1,
    Hand = 2,
    TorsoUpper = 3,
    TorsoLower = 4,
    LegUpper = 5,
    LegLower = 6,
    Foot = 7,
    Hair = 8,
    Head = 9,
    Eye = 10,
    Horn = 11,
    Muzzle = 12,
};

/// Where a section lies on the body's texture, in texture coordinates.
veldra::Rect section_area(Section section);

/// Geoset codes of the clothes that change a body's outline. Variant 1 of each group is the bare body.
namespace geoset {
inline constexpr std::uint16_t hair_short = 1;
inline constexpr std::uint16_t hair_long = 2;
inline constexpr std::uint16_t gloves = 402;
inline constexpr std::uint16_t boots = 502;
inline constexpr std::uint16_t sleeves = 802;
inline constexpr std::uint16_t robe = 1302;
inline constexpr std::uint16_t cape = 1502;
} // namespace geoset

enum class Ears : std::uint8_t { Round, Pointed, Long, Animal, Fins };
enum class Horns : std::uint8_t { None, Curled, Antlers, Forward };

/// What a figure on two legs looks like, in fractions of its height unless said otherwise.
struct Build {
    /// To the top of the head, in yards.
    float height = 1.9f;
    /// Of the shoulders and the chest.
    float girth = 1;
    float belly = 1;
    float head = 1;
    /// The hips' height.
    float legs = 0.47f;
    float limbs = 1;
    float arm_length = 1;
    /// Leans the upper body forward, in radians.
    float hunch = 0;
    Ears ears = Ears::Round;
    Horns horns = Horns::None;
    bool snout = false;
    bool tusks = false;
    bool beard = false;
    bool tail = false;
    bool big_nose = false;
    /// Long hair, or horns and ears, that an outfit's hat must not hide.
    bool hairless = false;
};

/// What a figure on four legs looks like.
struct Beast {
    /// Of the back, in yards.
    float height = 1.5f;
    /// From chest to rump, in yards.
    float length = 1.8f;
    float girth = 1;
    float legs = 1;
    float neck = 1;
    float head = 1;
    Horns horns = Horns::None;
    bool tusks = false;
    bool long_ears = false;
    bool mane = false;
    bool wool = false;
    bool long_tail = true;
};

/// How the model stores its animations, spread over the figures so that every run reads them all.
enum class Storage : std::uint8_t {
    InFile,
    /// Bones in a .skel file; the gestures in .anim files.
    Skeleton,
    /// A .skel file with a parent that holds the gestures; the casts in .anim files.
    ParentSkeleton,
};

/// Of the head, in yards; the helmet point lies at its middle.
float head_radius(const Build& build);

/// `skin` colours the body; `cape` the cloak, where there is one.
Model biped(const Build& build, TextureRef skin, TextureRef cape, Storage storage);
Model quadruped(const Beast& beast, TextureRef skin, Storage storage);

/// Attachment ids that the game looks up on figures.
namespace point {
inline constexpr std::uint32_t shield = 0;
inline constexpr std::uint32_t saddle = 0;
inline constexpr std::uint32_t right_hand = 1;
inline constexpr std::uint32_t left_hand = 2;
inline constexpr std::uint32_t right_shoulder = 5;
inline constexpr std::uint32_t left_shoulder = 6;
inline constexpr std::uint32_t helmet = 11;
} // namespace point

} // namespace standin::figures
