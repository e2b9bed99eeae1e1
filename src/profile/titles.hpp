#pragma once

#include "base/i18n.hpp"

#include <array>
#include <string>
#include <string_view>

namespace halvoria::profile {

/// The titles that can be earned, by the German names under which a profile stores them.
inline constexpr auto all_titles = std::to_array<std::string_view>({
    "Felsenfalke",
    "Unbeirrbar",
    "Blitzaufstieg",
    "Raufbold",
    "Champion",
    "Wochenbezwinger",
    "Unermüdlich",
    "Legende",
});

inline std::string title_name(std::string_view stored) {
    return named("title", stored);
}

/// What the player must do to earn it.
inline std::string title_how(std::string_view stored) {
    return translate(slug("title-how", stored));
}

} // namespace halvoria::profile
