#pragma once

#include <string>
#include <string_view>

namespace veldra::detail {

/// Appends `text` in double quotes, with only the escapes that JSON and TOML share. Invalid UTF-8 is replaced.
void append_string_literal(std::string& output, std::string_view text);

} // namespace veldra::detail
