#pragma once

#include "base/racer.hpp"
#include "combat/combat.hpp"
#include "combat/race_cameras.hpp"
#include "veldra-engine/ecs/hierarchy.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/ui/computed_node.hpp"
#include "veldra-engine/ui/node.hpp"
#include "veldra-engine/ui/style.hpp"
#include "veldra-engine/ui/text.hpp"

// The names that float above the rivals' heads.
namespace halvoria::combat {

/// Component of a name tag's root node: the racer that it names.
struct RacerTag {
    Entity racer;
};

/// Component of a name tag's text.
struct TagName {};

/// Makes a tag for every rival that has none, and removes those whose racer is gone.
void spawn_tags(Commands commands, Query<Entity, const RacerTag> tags, Query<Entity, const race::Racer> racers);

/// Keeps every tag above its racer's head, hidden when it is far, off screen or finished, or when it would cover
/// a shown text, a panel of the interface or a nearer rival's tag; the target's in red.
void place_tags(const PlayerTarget& target, const UiScale* scale, RaceCameras cameras,
                Query<Entity, const RacerTag, Mut<Style>, Mut<Visibility>, const Children*> tags,
                Query<const race::Racer, const GlobalTransform, Has<Polymorphed>> racers,
                Query<Mut<Text>, const ComputedNode*, With<TagName>> names,
                Query<const Text, const ComputedNode, Without<TagName>> shown,
                Query<const Style, const ComputedNode, Without<RacerTag>> panels);

} // namespace halvoria::combat
