#include "menu/profile/profile_common.hpp"

#include "online/online.hpp"

namespace halvoria::menu::profile {

std::uint32_t bracket_tab(std::uint8_t bracket) {
    for (std::size_t index = 0; index < tab_brackets.size(); ++index)
        if (tab_brackets[index] == bracket) return static_cast<std::uint32_t>(index + 1);
    return 0;
}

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

std::string_view shown_name(std::string_view name) {
    return name.substr(0, name.find('#'));
}

std::uint64_t win_quota(std::uint64_t wins, std::uint64_t games) {
    return games == 0 ? 0 : wins * 100 / games;
}

} // namespace halvoria::menu::profile
