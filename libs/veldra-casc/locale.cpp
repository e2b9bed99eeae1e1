/*
 * Matches locale names against a fixed table of root flag bits, and picks the installed text
 * locale out of a colon-separated tag list.
 */
#include "veldra-casc/locale.hpp"

#include "veldra-base/text.hpp"

#include <algorithm>
#include <utility>

namespace veldra::casc {

std::optional<std::uint32_t> locale_flag(std::string_view name) {
    static constexpr std::pair<std::string_view, std::uint32_t> locales[] = {
        {"enUS", 0x2},    {"koKR", 0x4},    {"frFR", 0x10},    {"deDE", 0x20},   {"zhCN", 0x40},
        {"esES", 0x80},   {"zhTW", 0x100},  {"enGB", 0x200},   {"esMX", 0x1000}, {"ruRU", 0x2000},
        {"ptBR", 0x4000}, {"itIT", 0x8000}, {"ptPT", 0x10000},
    };
    for (const auto& [locale, flag] : locales) {
        if (locale == name) return flag;
    }
    return std::nullopt;
}

std::optional<std::string> locale_from_tags(std::string_view tags) {
    for (const std::string_view group : split(tags, ':')) {
        const auto words = split_white_space(group);
        const auto marker = std::ranges::find(words, std::string_view("text?"));
        // The locale is the word before the marker: `enUS speech?:enUS text?` gives `enUS` from
        // its second group. A group that opens with `text?` has no such word and is passed over.
        if (marker != words.end() && marker != words.begin()) return std::string(*std::prev(marker));
    }
    return std::nullopt;
}

} // namespace veldra::casc
