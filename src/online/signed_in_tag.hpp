#pragma once

#include <optional>
#include <string>

namespace halvoria::online {

/// Resource: the BattleTag of the stored sign-in, read at start while it is still valid. The token never comes here.
struct SignedInTag {
    std::optional<std::string> battletag{};
};

} // namespace halvoria::online
