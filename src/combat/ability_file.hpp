#pragma once

#include "combat/ability.hpp"

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace halvoria::combat {

/// The abilities of a text in the form of the embedded abilities file, or what is wrong with it and where.
std::expected<std::vector<AbilityDef>, std::string> read_ability_file(std::string_view text);

/// The embedded abilities file, read. Empty, with an error in the log, when it does not read.
std::vector<AbilityDef> load_ability_file();

} // namespace halvoria::combat
