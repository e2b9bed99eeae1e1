// Small texts of the setup page that other screens share.
#pragma once

#include "base/action.hpp"
#include "base/race_choice.hpp"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace halvoria {
struct Settings;
}

namespace halvoria::online {
struct Online;
}

namespace halvoria::menu {

/// Why a race of this choice counts, or does not, for the player's rating.
std::string rated_line_label(const RaceChoice& choice, const Settings& settings, const online::Online* online);

/// One choice of a row of rule knobs.
struct RuleChoice {
    std::string label;
    Action action;
};

/// The time limits as "15 min" choices, in the order that `SetLimit` counts them.
void limit_choices(std::vector<RuleChoice>& choices);

/// "Rival strength": easy, normal and hard.
void rival_strength_choices(std::vector<RuleChoice>& choices);

struct BestTimeFact {
    std::string text;
    bool found = false;
};

/// "Best time 01:23.5", or "no best time yet".
BestTimeFact best_time_fact(const std::map<std::string, float>& best_times, std::string_view key);

/// Whether the player is in a group of two or more without leading it, so that the rules are not his to set.
bool follows_group(const online::Online* online);

/// Whether the online state shows a group of two or more.
bool in_group(const online::Online* online);

} // namespace halvoria::menu
