#pragma once

#include "base/prelude.hpp"
#include "veldra-engine/assets/handle.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-engine/tasks/task.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace halvoria::combat {

/// What the game data know of one spell.
struct SpellEntry {
    /// In the client's language; empty when the spell is unknown.
    std::string name{};
    /// The spell's `SpellVisual`.
    std::optional<std::uint32_t> visual{};
    std::optional<Handle<Image>> icon{};
    std::uint32_t spell = 0;
    /// Of the visual's missile, in metres per second; 0 without one.
    float missile_speed = 0.0f;
};

/// What the look-up task hands over, with the icon not yet among the images.
struct SpellLookup {
    SpellEntry entry{};
    std::optional<Image> icon{};
};

/// Resource: the spells of the abilities, in the abilities' order, repeats kept. Looked up once per process, as soon
/// as the game data are open; empty until then.
struct Spells {
    std::vector<SpellEntry> list{};
    std::optional<Task<std::vector<SpellLookup>>> task{};
    bool started = false;

    [[nodiscard]] bool empty() const { return list.empty(); }

    /// The first entry of that spell; null when there is none.
    [[nodiscard]] const SpellEntry* find(std::uint32_t spell) const {
        for (const SpellEntry& entry : list)
            if (entry.spell == spell) return &entry;
        return nullptr;
    }
};

} // namespace halvoria::combat
