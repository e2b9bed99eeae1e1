/*
 * Gives the profile pages their common lookups and line parts, each working from its arguments
 * alone, so that rankings, boards and boxes look and count alike.
 */
#include "menu/profile/profile_common.hpp"

#include "base/online.hpp"

namespace halvoria::menu::profile {

// Bracket 4 stands at index 2 and gives page 3. An unlisted bracket gives 0, the number of the
// overview.
std::uint32_t bracket_tab(std::uint8_t bracket) {
    for (std::size_t index = 0; index < tab_brackets.size(); ++index)
        if (tab_brackets[index] == bracket) return static_cast<std::uint32_t>(index + 1);
    return 0;
}

// An empty result does not tell whether the connection or just the rating is missing.
std::optional<veldra::online::Rating> online_rating(const online::Online* online, std::uint8_t bracket) {
    if (!online) return std::nullopt;
    for (const auto& rated : online->brackets)
        if (rated.bracket == bracket) return rated.rating;
    return std::nullopt;
}

Color place_color(std::uint32_t place) {
    switch (place) {
    case 1: return colors::gold;
    case 2: return colors::silver;
    case 3: return colors::bronze;
    default: return colors::soft;
    }
}

// Without a '#' the whole name is kept. The result points into the argument's text, so it must not
// outlive it.
std::string_view shown_name(std::string_view name) {
    return name.substr(0, name.find('#'));
}

// Other lines get a transparent border of the same width, so the text does not shift on the
// player's own.
UiBuilder list_line(UiBuilder parent, bool own) {
    return parent.row({.height = 34,
                       .shrink = 0,
                       .align = Align::Center,
                       .gap = 12,
                       .padding = {0, 10},
                       .border = 1,
                       .radius = 5,
                       .fill = own ? palette::cyan.with_alpha(0.16f) : palette::indigo.with_alpha(0.32f),
                       .border_color = own ? palette::cyan : Color::transparent,
                       .pick = Pick::Ignore});
}

void line_cell(UiBuilder line, std::string value, TextStyle look, float width) {
    look.wrap = TextWrap::None;
    line.text(std::move(value), look, {.width = width, .shrink = 0, .pick = Pick::Ignore});
}

// Multiplies first, since 1 / 3 would be 0 in whole numbers: 1 win in 3 gives 33.
std::uint64_t win_quota(std::uint64_t wins, std::uint64_t games) {
    return games == 0 ? 0 : wins * 100 / games;
}

} // namespace halvoria::menu::profile
