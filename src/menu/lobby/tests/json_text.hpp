#pragma once

#include "veldra-base/records/json.hpp"

#include <string_view>

namespace halvoria::menu::lobby {

/// A value written as JSON, for tests that write their fixtures that way.
inline Value json(std::string_view text) {
    return parse_json(text).value();
}

} // namespace halvoria::menu::lobby
