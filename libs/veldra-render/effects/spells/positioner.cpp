/*
 * Moves kit models that follow a chain of states instead of sitting on an actor. Each frame
 * `advance_positioned` adds to a model's elapsed time, and `Placement` picks the state for that
 * time and works out point, rotation and scale from the units its entries name. A state without
 * one of these entries takes that value from the caster. The model's own seat is applied last,
 * within the resulting frame. A model whose caster is gone keeps its last transform.
 */
#include "veldra-render/effects/spells/positioner.hpp"

#include "veldra-base/numbers.hpp"
#include "veldra-render/effects/spells/kit_parts.hpp"

namespace veldra::render::spells {
namespace {

using Entry = data::PositionerEntryInfo;
using UnitSpec = data::PositionerDestination;
using data::UnitKind;

constexpr std::int32_t value_is_attachment = 1;
constexpr std::int32_t spell_hand_attachment = 57;
constexpr std::int32_t back_attachment = 12;
constexpr std::int32_t chest_attachment = 34;
/// Where the chest is taken to be on a model of scale 1 that marks none.
constexpr float chest_height = 1.2f;

constexpr std::int32_t arc_style = 3;
constexpr std::int32_t facing_style = 10;
// Tested on scale entries only; in a position entry the same 5 is a travelling style.
constexpr std::int32_t fixed_scale_style = 5;

bool travels(std::int32_t style) {
    return style == 2 || style == arc_style || style == 5 || style == 7;
}

// Rotation and scale are the unit's even when the point is one of its attachments.
struct Frame {
    Quat rotation;
    Vec3 point;
    float scale = 1.0f;
};

struct CurrentState {
    const data::PositionerStateInfo& state;
    float fraction = 0.0f;
};

// Finds the state that holds the elapsed time, and how far through it the model is. With states of
// 1 s and 2 s, 1.5 s elapsed gives the second at 0.25. The last state holds at 1 once its time is
// over. The list must not be empty.
CurrentState current_state(const Positioned& positioned) {
    float start = 0.0f;
    for (const auto& state : positioned.states) {
        // 25 percent of a 4 s duration is 1 s.
        const float length = state.end_life_percent ? state.end_life / 100.0f * positioned.duration : state.end_life;
        // States without length are passed over, which also keeps the division below from zero.
        if (!(length > 0.0f)) continue;
        if (&state == &positioned.states.back() || start + length > positioned.elapsed) {
            return {state, clamp01((positioned.elapsed - start) / length)};
        }
        start += length;
    }
    // Reached when the last state has no length and the earlier ones are over; it then stands at
    // fraction 0.
    return {positioned.states.back()};
}

/// Works the entries of one model's current state out.
class Placement {
public:
    Placement(Positioned& positioned, const ActorPlaces& places) : positioned_(positioned), places_(places) {}

    /// Nothing when the caster is gone.
    std::optional<Transform> transform() {
        const auto caster = positioner_frame({UnitKind::Kind0, 0, -1});
        if (!caster) return std::nullopt;
        const auto [state, fraction] = current_state(positioned_);
        const Vec3 point = state.pos ? point_by(*state.pos, *caster, fraction) : caster->point;
        // Comes after the point, because a facing entry looks from there.
        const Quat rotation = state.rot ? rotation_by(*state.rot, *caster, point) : caster->rotation;
        const float scale = state.scale ? scale_by(*state.scale, fraction) : caster->scale;
        const Transform& base = positioned_.base;
        return Transform{point + rotation * (scale * base.translation), rotation * base.rotation, scale * base.scale};
    }

private:
    [[nodiscard]] Entity unit_of(UnitKind kind) const {
        switch (kind) {
        case UnitKind::None: return {};
        case UnitKind::Kind0: return positioned_.caster;
        case UnitKind::Kind1: return positioned_.target;
        }
        logger.debug("positioner: unit kind {} taken as the caster", std::to_underlying(kind));
        return positioned_.caster;
    }

    [[nodiscard]] float model_scale(Entity unit) const {
        const ModelSpawned* spawned = places_.attachments.actors.get(unit);
        const GlobalTransform* model = spawned ? places_.transforms.get(spawned->root) : nullptr;
        return model ? model->scale().x : 1.0f;
    }

    [[nodiscard]] std::optional<Frame> positioner_frame(const UnitSpec& spec) const {
        const Entity unit = unit_of(spec.kind);
        const GlobalTransform* place = places_.transforms.get(unit);
        if (!place) return std::nullopt;
        Frame frame{place->rotation(), place->translation(), model_scale(unit)};
        if (spec.val_type == value_is_attachment && spec.val != -1) {
            auto point = places_.attachments.attachment_point(unit, spec.val);
            // A unit without attachment 57 is tried at 12 before the chest.
            if (!point && spec.val == spell_hand_attachment)
                point = places_.attachments.attachment_point(unit, back_attachment);
            // The dereference holds because `place` was found above, and `point_on` returns
            // nothing only for an actor without a transform. At model scale 2 the height is 2.4.
            frame.point = point ? *point : *places_.point_on(unit, chest_attachment, chest_height * frame.scale);
        }
        return frame;
    }

    [[nodiscard]] std::optional<Frame> source_of(const Entry& entry) const {
        return positioner_frame({entry.src_kind, entry.src_val_type, entry.src_val});
    }

    [[nodiscard]] std::optional<Frame> destination_of(const Entry& entry) const {
        return entry.dst ? positioner_frame(*entry.dst) : std::nullopt;
    }

    [[nodiscard]] Vec3 point_by(const Entry& entry, const Frame& caster, float fraction) const {
        const Vec3 start = source_of(entry).value_or(caster).point;
        const auto destination = destination_of(entry);
        if (!destination || !travels(entry.style)) return start;
        const float way = entry.curve ? entry.curve->evaluate(fraction) : fraction;
        // A parabola over the straight way, zero at both ends and `param_a` high in the middle:
        // for 3 it gives 4 * 3 * 0.5 * 0.5 = 3.
        const float lift = entry.style == arc_style ? 4.0f * entry.param_a * way * (1.0f - way) : 0.0f;
        return start * (1.0f - way) + destination->point * way + axis_y * lift;
    }

    Quat rotation_by(const Entry& entry, const Frame& caster, Vec3 point) {
        if (entry.style == facing_style) {
            const auto destination = destination_of(entry);
            // Within 0.01 of the destination there is no usable direction to look in.
            const bool apart = destination && distance_squared(point, destination->point) > 0.0001f;
            return apart ? look_rotation(destination->point - point, axis_y) : caster.rotation;
        }
        if (const auto source = source_of(entry)) return source->rotation;
        if (!positioned_.cached_rotation) positioned_.cached_rotation = caster.rotation;
        return *positioned_.cached_rotation;
    }

    [[nodiscard]] float scale_by(const Entry& entry, float fraction) const {
        if (entry.style == fixed_scale_style && entry.param_a > 0.0f) {
            // The curve scales the size and may not turn it negative: 2 with a curve value of 0.5
            // gives 1.
            return entry.param_a * (entry.curve ? max_num(entry.curve->evaluate(fraction), 0.0f) : 1.0f);
        }
        const auto source = source_of(entry);
        return source ? source->scale : 1.0f;
    }

    Positioned& positioned_;
    const ActorPlaces& places_;
};

} // namespace

std::optional<Vec3> ActorPlaces::point_on(Entity actor, std::int32_t attachment, float height) const {
    if (const auto point = attachments.attachment_point(actor, attachment)) return point;
    const GlobalTransform* place = transforms.get(actor);
    return place ? std::optional(place->translation() + axis_y * height) : std::nullopt;
}

void advance_positioned(Query<Positioned, Transform, Mut<Visibility>> models, ActorPlaces places,
                        const GameClock& clock) {
    for (auto [positioned, transform, visibility] : models) {
        positioned.elapsed += clock.delta();
        // `current_state` takes the last element, so an empty list must not reach it.
        if (positioned.states.empty()) continue;
        if (const auto placed = Placement(positioned, places).transform()) {
            transform = *placed;
            // Shown only after the transform is written, so the model does not appear at its bare
            // seat first.
            visibility.set(Visibility::Inherited);
        }
    }
}

} // namespace veldra::render::spells
