#pragma once

#include "shell/prelude.hpp"
#include "veldra-engine/assets/handle.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veldra {
struct Image;
}

namespace halvoria::combat {

/// A spell as the interface shows it.
struct SpellRecord {
    std::uint32_t id = 0;
    /// May be empty.
    std::string name{};
    std::optional<Handle<Image>> icon{};
};

/// Resource: the spells of the abilities, in the abilities' order. Empty until the game data are open.
struct Spells {
    std::vector<SpellRecord> list{};

    [[nodiscard]] bool empty() const { return list.empty(); }

    /// The first record of that spell; null when there is none.
    [[nodiscard]] const SpellRecord* find(std::uint32_t spell) const {
        for (const SpellRecord& record : list)
            if (record.id == spell) return &record;
        return nullptr;
    }
};

} // namespace halvoria::combat
