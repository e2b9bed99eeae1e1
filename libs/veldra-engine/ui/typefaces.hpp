#pragma once

#include "veldra-engine/ui/text.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace veldra {

/// What the texts of one role have in common.
struct Typeface {
    /// A TrueType or OpenType file that lives as long as the program, such as an embedded one.
    /// Whatever it lacks, or all if it cannot be read, is drawn in the engine's own font.
    std::span<const std::uint8_t> font{};
    /// OpenType features, such as "lnum" or "-liga".
    std::vector<std::string> features{};
    TextShadow shadow{};
};

/// Resource: the typeface of each text role. It may change at any time; texts follow in the same frame.
class Typefaces {
public:
    void assign(TextRole role, Typeface typeface) {
        std::erase_if(assigned_, [role](const auto& entry) { return entry.first == role; });
        assigned_.emplace_back(role, std::move(typeface));
    }

    auto begin() const { return assigned_.begin(); }
    auto end() const { return assigned_.end(); }

private:
    std::vector<std::pair<TextRole, Typeface>> assigned_;
};

} // namespace veldra
