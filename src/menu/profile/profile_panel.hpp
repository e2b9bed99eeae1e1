// The quests card of the title menu: the player's honor and the day's and the week's tasks.
#pragma once

#include "base/profile.hpp"
#include "ui/kit.hpp"

#include <cstdint>
#include <string>

namespace halvoria::menu::profile {

/// Seconds until the daily tasks are picked anew, at Unix time `now`: 1 to 86400.
std::uint64_t daily_seconds_left(std::uint64_t now);
/// Seconds until the weekly tasks are picked anew, on Monday 00:00 UTC.
std::uint64_t weekly_seconds_left(std::uint64_t now);

/// "2 d 5 h left" from a day on, else "3 h 12 min left".
std::string time_left_text(std::uint64_t seconds);

/// The card, as it stands at Unix time `now`. It is not updated while shown.
UiBuilder profile_panel(UiBuilder parent, const halvoria::profile::Profile& career, std::uint64_t now);

} // namespace halvoria::menu::profile
