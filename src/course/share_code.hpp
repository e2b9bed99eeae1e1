#pragma once

#include "course/level_file.hpp"

#include <optional>
#include <string>
#include <string_view>

// A level as one line of text to copy and paste: its TOML, deflated, in URL-safe base64 behind a prefix.
namespace halvoria::course {

inline constexpr std::string_view share_code_prefix = "HV1:";

std::string level_to_share_code(const LevelFile& level);

/// Ignores white space around the code and after its prefix. Nothing unless it holds a level that
/// `level_from_text` accepts.
std::optional<LevelFile> level_from_share_code(std::string_view text);

} // namespace halvoria::course
