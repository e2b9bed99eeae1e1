#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// One libFuzzer driver serves every reader of outside data (scripts/fuzz runs it). A source file here registers
// the readers of one library:
//
//     const fuzz::Target skin{"skin", [](fuzz::Input bytes) { (void)SkinProfile::parse(bytes); }, skin_seeds};
namespace fuzz {

using Input = std::span<const std::uint8_t>;
using Seeds = std::vector<std::vector<std::uint8_t>>;

struct Target {
    /// `read` may refuse its input but must not crash, hang or allocate without bound. `seeds` gives valid files.
    Target(std::string_view name, void (*read)(Input), Seeds (*seeds)());
};

} // namespace fuzz
