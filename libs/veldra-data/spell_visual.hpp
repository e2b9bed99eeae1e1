#pragma once

#include "veldra-data/curve.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veldra::data {

/// A spell's name and icon.
struct SpellInfo {
    std::string name;
    std::uint32_t id = 0;
    /// FileDataID; 0 when the spell has none.
    std::uint32_t icon = 0;

    bool operator==(const SpellInfo&) const = default;
};

/// A kit that plays on a target from one event of a cast until another.
struct SpellVisualEventInfo {
    std::int32_t start_event = 0;
    std::int32_t end_event = 0;
    std::int32_t target_type = 0;
    std::uint32_t kit_id = 0;

    bool operator==(const SpellVisualEventInfo&) const = default;
};

/// The model that flies from the caster to the target.
struct SpellMissileInfo {
    std::uint32_t model = 0;
    /// World units a second.
    float speed = 20.0f;
    /// Attachment ids on the caster and on the target; -1 is none.
    std::int32_t attachment = -1;
    std::int32_t destination_attachment = -1;
    /// The sound kit of the flight; 0 is none.
    std::uint32_t sound_entries = 0;

    bool operator==(const SpellMissileInfo&) const = default;
};

/// What a cast looks like.
struct SpellVisualInfo {
    std::uint32_t id = 0;
    std::vector<SpellVisualEventInfo> events;
    std::optional<SpellMissileInfo> missile;

    bool operator==(const SpellVisualInfo&) const = default;
};

/// Which unit a positioner entry refers to. The table may hold numbers beyond the named ones; they are kept as they
/// are.
enum class UnitKind : std::int32_t { None = -1, Kind0 = 0, Kind1 = 1 };

/// The second point of a positioner entry that runs between two.
struct PositionerDestination {
    UnitKind kind = UnitKind::Kind0;
    std::int32_t val_type = 0;
    std::int32_t val = 0;

    bool operator==(const PositionerDestination&) const = default;
};

/// The rule for one of position, rotation and scale during a positioner state.
struct PositionerEntryInfo {
    std::int32_t entry_type = 0;
    std::int32_t style = 0;
    UnitKind src_kind = UnitKind::None;
    std::int32_t src_val_type = 0;
    std::int32_t src_val = 0;
    std::optional<PositionerDestination> dst;
    float param_a = 0.0f;
    float param_b = 0.0f;
    std::uint32_t curve_id = 0;
    std::optional<Curve> curve;

    bool operator==(const PositionerEntryInfo&) const = default;
};

/// One stretch of a positioned model's life.
struct PositionerStateInfo {
    std::optional<PositionerEntryInfo> pos;
    std::optional<PositionerEntryInfo> rot;
    std::optional<PositionerEntryInfo> scale;
    float end_life = 0.0f;
    /// Whether `end_life` is a share of the model's life rather than a time.
    bool end_life_percent = false;

    bool operator==(const PositionerStateInfo&) const = default;
};

/// Moves, turns and scales a kit's model through up to four states.
struct PositionerInfo {
    std::uint32_t id = 0;
    std::vector<PositionerStateInfo> states;

    bool operator==(const PositionerInfo&) const = default;
};

/// One model that a kit attaches to its unit.
struct KitModelAttach {
    /// FileDataIDs; the model is never 0, a texture of 0 is none.
    std::uint32_t model = 0;
    std::uint32_t texture = 0;
    /// -1 is none, for the attachment id and for both animations.
    std::int32_t attachment = -1;
    std::int32_t start_anim = -1;
    std::int32_t anim = -1;
    float scale = 1.0f;
    /// Seconds, never negative.
    float start_delay = 0.0f;
    /// In World of Warcraft axes.
    glm::vec3 offset{0.0f};
    float yaw = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
    std::optional<PositionerInfo> positioner;

    bool operator==(const KitModelAttach&) const = default;
};

/// The models, sounds and animations that start together, each in table order.
struct SpellVisualKitInfo {
    std::uint32_t kit_id = 0;
    std::vector<KitModelAttach> models;
    std::vector<std::uint32_t> sound_kits;
    std::vector<std::uint16_t> anims;

    bool operator==(const SpellVisualKitInfo&) const = default;
};

} // namespace veldra::data
