/*
 * Works on lists that the callers own and keeps no state between calls.
 */
#include "menu/menu_lists.hpp"

#include "base/profile.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>

namespace halvoria::menu {

// No matching entry is kept, not even the first: "Ada", "Bo", "ADA" with "ada" leaves "Bo". `name`
// must not view an entry of `names`, as erasing moves the entries.
void dedup_names(std::vector<std::string>& names, std::string_view name) {
    std::erase_if(names, [&](const std::string& entry) { return equals_ignore_ascii_case(entry, name); });
}

// The test copies an action out as it marks it for removal; other actions stay queued.
void drain_community_actions(UiActions& actions, std::vector<CommunityItem>& drained) {
    std::erase_if(actions.list, [&](const Action& action) {
        if (action.kind == Action::OpenCommunity) {
            drained.push_back({open_community_kind, 0});
            return true;
        }
        if (action.kind == Action::Community) {
            // Community kinds have to stay below 255, which stands for opening the picker.
            drained.push_back({static_cast<std::uint8_t>(action.community.kind), action.community.value});
            return true;
        }
        return false;
    });
}

std::vector<std::pair<std::uint8_t, std::int32_t>> bracket_ratings(std::span<const std::uint8_t> brackets,
                                                                   const halvoria::profile::Profile& profile) {
    std::vector<std::pair<std::uint8_t, std::int32_t>> rows;
    rows.reserve(brackets.size());
    for (const std::uint8_t bracket : brackets)
        rows.emplace_back(bracket, profile.rating_in(std::max(bracket, halvoria::profile::smallest_bracket)));
    return rows;
}

void fake_group_members(std::span<const std::string, 6> names, std::span<const std::int32_t, 6> fame, std::size_t from,
                        std::size_t to, std::vector<veldra::online::Member>& members) {
    // Stops at the sixth name even if `to` is larger. From 1 to 3 adds ids 2 and 3 with heroes 5
    // and 10, the second not ready.
    for (std::size_t index = from; index < to && index < names.size(); ++index) {
        members.push_back(
            {.player = {.id = index + 1, .name = names[index], .guest = false},
             .state = Value::Object{{"hero", 5 * index}, {"ready", index % 3 != 2}, {"fame", fame[index]}}});
    }
}

} // namespace halvoria::menu
