// Texts, hints and key labels that follow the device in use.
#pragma once

#include "base/key_bindings.hpp"
#include "base/prelude.hpp"
#include "ui/marks.hpp"
#include "ui/pad/pad_nav.hpp"
#include "veldra-engine/ecs/change.hpp"
#include "veldra-engine/ecs/hierarchy.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/ecs/system.hpp"
#include "veldra-engine/ui/style.hpp"
#include "veldra-engine/ui/text.hpp"

#include <cstdint>
#include <optional>

namespace halvoria {

/// What the texts were last worded for.
struct DeviceSeen {
    std::optional<PadNav> wording{};
    std::uint32_t language_changes = 0;
};

/// System: two-way texts show the gamepad's wording while it is in use, hints show only for their device, and the
/// labels of ability slots name the key or gamepad button bound to them. New and changed nodes are right at once;
/// all are reworded when the device, the gamepad's make, the language or a slot's key changes.
void show_device_texts(const PadNav& pad, std::optional<Ref<AbilityKeys>> ability_keys,
                       Query<Ref<Dual>, Mut<Text>> duals, Query<Ref<Hint>, Mut<Style>> hints,
                       Query<Ref<SlotKey>, const Children> slots, Query<Mut<Text>, Without<Dual>> slot_texts,
                       Local<DeviceSeen> seen);

} // namespace halvoria
