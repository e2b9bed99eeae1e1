/*
 * Turns the race choice, settings and group state into translated texts, paired where needed with
 * the action that a button sends. The list functions append to the caller's vector, and the rating
 * line builds on the same group test as the rest of the setup page.
 */
#include "menu/setup_labels.hpp"

#include "base/i18n.hpp"
#include "base/menu_state.hpp"
#include "base/online.hpp"
#include "base/ranks.hpp"
#include "base/settings.hpp"
#include "menu/mode_cards.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/time_text.hpp"

#include <cmath>

namespace halvoria::menu {

bool in_group(const online::Online* online) {
    return online && online->group && online->group->members.size() > 1;
}

bool follows_group(const online::Online* online) {
    // The group test comes first because it rules out a null pointer before the leader is asked
    // for.
    return in_group(online) && !online->leads_group();
}

// The first match wins: with no own course in play, a group of three with attacks on reads
// setup-rated-online, not the bracket.
std::string rated_line_label(const RaceChoice& choice, const Settings& settings, const online::Online* online) {
    if (choice.own_course && takes_any_course(choice.mode)) return translate("setup-rated-own");
    if (in_group(online)) return translate("setup-rated-online");
    if (settings.attacks)
        return translate("setup-rated-bracket",
                         {{"bracket", halvoria::profile::bracket_name(runners_for(settings.rival_count))}});
    return translate("setup-rated-pure");
}

void limit_choices(std::vector<RuleChoice>& choices) {
    for (std::size_t row = 0; row < time_limit_minutes.size(); ++row) {
        const float minutes = time_limit_minutes[row];
        // A NaN limit is worded as 0 minutes. The action carries the row, not the minutes.
        const auto whole = std::isnan(minutes) ? 0u : saturate_cast<std::uint32_t>(minutes);
        choices.push_back({translate("rule-minutes", {{"minutes", whole}}), {Action::SetLimit, row}});
    }
}

void rival_strength_choices(std::vector<RuleChoice>& choices) {
    for (std::uint8_t strength = 0; strength < 3; ++strength)
        choices.push_back({translate(strength_label_key(strength)), {Action::SetStrength, strength}});
}

BestTimeFact best_time_fact(const std::map<std::string, float>& best_times, std::string_view key) {
    // The map's default comparison needs a std::string, so the view is copied.
    const auto found = best_times.find(std::string(key));
    if (found == best_times.end()) return {translate("menu-fact-no-best"), false};
    return {translate("menu-fact-best", {{"time", race_time_text(found->second)}}), true};
}

} // namespace halvoria::menu
