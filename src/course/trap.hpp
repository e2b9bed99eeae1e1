#pragma once

#include "course/geometry.hpp"
#include "veldra-base/enum_names.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Traps as a course stores them, and what they do at a time of the trap clock, in seconds.
namespace halvoria::course {

enum class TrapKind : std::uint8_t {
    Saw,
    SawPad,
    Spikes,
    Fire,
    Crumble,
    Float,
    Slide,
    Ice,
    Wind,
    Roll,
    Pad,
    Ride,
    Mount,
    Spin,
};

struct TrapKindNames {
    TrapKind kind;
    /// In logs.
    std::string_view name;
    /// In level files.
    std::string_view file_name;
    /// German. Players see `named("trap", title)`.
    std::string_view title;
};

/// In the order of `TrapKind`.
inline constexpr std::array<TrapKindNames, 14> trap_kinds{{
    {TrapKind::Saw, "Saw", "saw", "Sägependel"},
    {TrapKind::SawPad, "SawPad", "saw_pad", "Sägeplattform"},
    {TrapKind::Spikes, "Spikes", "spikes", "Stacheln"},
    {TrapKind::Fire, "Fire", "fire", "Feuertotem"},
    {TrapKind::Crumble, "Crumble", "crumble", "Bröckelplattform"},
    {TrapKind::Float, "Float", "float", "Schwebeplattform"},
    {TrapKind::Slide, "Slide", "slide", "Gleitplattform"},
    {TrapKind::Ice, "Ice", "ice", "Eisfläche"},
    {TrapKind::Wind, "Wind", "wind", "Windstoß"},
    {TrapKind::Roll, "Roll", "roll", "Rollfass"},
    {TrapKind::Pad, "Pad", "pad", "Sprungpolster"},
    {TrapKind::Ride, "Ride", "ride", "Fahrplattform"},
    {TrapKind::Mount, "Mount", "mount", "Reitstrecke"},
    {TrapKind::Spin, "Spin", "spin", "Drehplattform"},
}};

constexpr const TrapKindNames& names_of(TrapKind kind) {
    return trap_kinds[static_cast<std::size_t>(kind)];
}

/// Records store a kind by its file name.
constexpr auto enum_names(TrapKind) {
    std::array<EnumName<TrapKind>, trap_kinds.size()> names{};
    for (std::size_t index = 0; index < names.size(); ++index)
        names[index] = {trap_kinds[index].kind, trap_kinds[index].file_name};
    return names;
}

/// The `span` and `length` of a trap whose kind has no use for its own.
inline constexpr float default_trap_size = 1.2f;

struct CourseTrap {
    TrapKind kind = TrapKind::Saw;
    /// The route node whose step to the next one the trap belongs to. In a level it may lie beyond the route.
    std::size_t node = 0;
    Vec3 position{0.0f};
    /// A horizontal unit vector across the step: towards a fire trap's totem, or the way a platform travels.
    Vec3 across{0.0f, 0.0f, 1.0f};
    /// Seconds per cycle.
    float period = 1.0f;
    /// Shift of the cycle, as a fraction of it.
    float phase = 0.0f;
    /// Half sizes across and along the way.
    float span = default_trap_size;
    float length = default_trap_size;
    /// A platform's travel; for `Spin` signed radians per second; for `Mount` the number of route steps.
    float reach = 0.0f;

    /// The horizontal unit vector at right angles to `across`.
    [[nodiscard]] Vec3 ahead() const { return normalize_or(left_of(across), Vec3(1.0f, 0.0f, 0.0f)); }

    bool operator==(const CourseTrap&) const = default;
};

/// How far a saw blade hangs below its pivot.
inline constexpr float saw_arm = 2.6f;
/// A totem stands this far along `across` and shoots back over twice that distance.
inline constexpr float totem_distance = 7.0f;
inline constexpr float fireball_speed = 8.0f;
/// The shares of the cycle, from its start, in which the wind blows and a barrel rolls.
inline constexpr float wind_share = 0.38f;
inline constexpr float roll_share = 0.4f;

/// The position in the cycle, from 0 up to 1. Not a number when the period is 0.
float trap_cycle(const CourseTrap& trap, float time);

/// How far out a platform is at a position in its cycle, from 0 to 1.
float platform_extension(float cycle);

/// The displacement of a floating, sliding or riding platform; zero for other kinds.
Vec3 trap_displacement(const CourseTrap& trap, float time);

/// The angle of a saw's pendulum from the vertical.
float saw_swing(const CourseTrap& trap, float time);

/// How far out spikes are, from 0 to 1.
float spike_extension(const CourseTrap& trap, float time);

/// The centre of a fire trap's fireball while it flies.
std::optional<Vec3> fireball_position(const CourseTrap& trap, float time);

/// Whether a platform is at the far end of its travel.
bool trap_retracted_at(const CourseTrap& trap, float time);

/// Whether the trap is dangerous or, for a platform, not there to be stood on.
bool trap_hits_at(const CourseTrap& trap, float time);

} // namespace halvoria::course
