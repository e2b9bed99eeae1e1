#include "combat/targeting.hpp"

#include "base/i18n.hpp"
#include "course/queries.hpp"
#include "ui/pad/glyphs.hpp"
#include "veldra-render/actors/collision/world_collision.hpp"

// Choosing the spot of a grapple or a leap: the test of a spot, and the hint and the marker while the player aims.
namespace halvoria::combat {

namespace {

/// A spot nearer than this is no jump at all: metres.
constexpr float nearest_spot = 3.0f;
/// The line of sight runs from the caster's eyes to a little above the spot: metres.
constexpr float eye_height = 1.5f;
constexpr float spot_sight_height = 0.6f;
/// The point under the cursor may lie this far into the piece's top: metres.
constexpr float probe_lift = 0.1f;
constexpr float marker_lift = 0.08f;

const Color valid_marker = Color::linear(0.45f, 1.0f, 0.5f);
const Color invalid_marker = Color::linear(1.0f, 0.35f, 0.3f);

} // namespace

std::optional<Vec3> aim_spot(const course::Course& course, const render::WorldCollision* collision,
                             std::optional<std::size_t> node, Vec3 caster, Vec3 aimed, float range,
                             std::uint64_t ahead) {
    const auto piece = course::piece_under(course, aimed + Vec3(0.0f, probe_lift, 0.0f));
    if (!piece) return std::nullopt;
    const Vec3 offset = course.offset_of(*piece);
    const auto top = course::top_height_at(course.pieces[*piece], aimed - offset);
    if (!top) return std::nullopt;
    Vec3 spot(aimed.x, *top + offset.y, aimed.z);
    const float reach = distance(caster, spot);
    if (!(reach >= nearest_spot && reach <= range)) return std::nullopt;

    const std::uint64_t furthest = node.value_or(0) + ahead;
    bool on_route = false;
    for (std::size_t index = 0; index < course.route.size() && index <= furthest; ++index)
        on_route = on_route || course.route[index].piece == *piece;
    if (!on_route) return std::nullopt;

    if (collision && render::collision_raycast(*collision, caster + Vec3(0.0f, eye_height, 0.0f),
                                               spot + Vec3(0.0f, spot_sight_height, 0.0f)))
        return std::nullopt;
    return spot;
}

void reset_aiming(Aiming& aiming) {
    aiming = Aiming{};
}

void aim_hint(const Aiming& aiming, const AbilityKeys* keys, const PadNav* pad,
              Query<Mut<Text>, With<hud::AimHint>> hints) {
    std::string text;
    if (aiming.aiming()) {
        const std::string key = keys && pad ? bound_key_label(aiming.slot, *keys, *pad) : std::string("F");
        text = translate(aiming.spot ? "race-aim-go" : "race-aim-spot", {{"key", key}});
    }
    for (auto [hint] : hints)
        if (hint->value != text) hint.edit().value = text;
}

void aim_marker(const Aiming& aiming, Gizmos& gizmos) {
    if (!aiming.aiming()) return;
    const std::optional<Vec3> at = aiming.spot ? aiming.spot : aiming.point;
    if (!at) return;
    const Color color = aiming.spot ? valid_marker : invalid_marker;
    const Quat flat = glm::angleAxis(-half_pi, axis_x);
    const Vec3 centre = *at + Vec3(0.0f, marker_lift, 0.0f);
    gizmos.circle(centre, flat, 1.1f, color, 32);
    gizmos.circle(centre, flat, 0.7f, color.with_alpha(0.6f), 32);
}

} // namespace halvoria::combat
