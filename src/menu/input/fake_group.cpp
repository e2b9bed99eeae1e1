/*
 * Fills the online state with a made-up group and lobbies when an environment variable gives a
 * size. run_fake_group reads that size and passes references into the online state to
 * fill_fake_group. Each call writes status, identity and members anew, but keeps a rating, group
 * settings, a listing and lobbies that are already there. It can therefore run every frame without
 * undoing what the menu has set.
 */
#include "menu/input/fake_group.hpp"

#include "menu/menu_lists.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace halvoria::menu {
namespace {

using online::LobbyInfo;
using online::Player;

// The first tag is the player's own. The order matches member_fame, and both arrays need an entry
// for each place in the largest group.
const std::array<std::string, largest_fake_group> member_tags{
    "Bergfink#2741", "Firnkatze#1088", "Gratwanderer#5302", "Nebelhorn#7419", "Steinadler#3366", "Kaminlaeufer#9120",
};
/// The Fame that each member's state shows, by member position.
constexpr std::array<std::int32_t, largest_fake_group> member_fame{1910, 2140, 1720, 2480, 1460, 2760};
constexpr std::string_view group_code = "K7M4QX";

// The lobby's index is added to this, so the two leaders get the ids 40 and 41.
constexpr online::PlayerId first_lobby_leader = 40;
constexpr std::array<std::string_view, 2> lobby_leader_tags{"Lawinenhund#4406", "Wolkenzieher#8127"};

std::string lobby_title(std::string_view leader_tag) {
    const auto parts = split_once(leader_tag, '#');
    // Drops the number of the tag: "Lawinenhund#4406" gives "Lobby von Lawinenhund". A tag without
    // "#" is used whole.
    return "Lobby von " + std::string(parts ? parts->first : leader_tag);
}

LobbyInfo fake_lobby(std::size_t index, std::string code, std::string_view site, std::uint32_t bracket,
                     std::uint32_t bots, std::uint32_t players, std::uint32_t free, std::int32_t rating) {
    // The index picks the leader's tag, so it must be below the number of tags, which is 2.
    const Player leader{.id = first_lobby_leader + index, .name = std::string(lobby_leader_tags[index])};
    return {.code = std::move(code),
            .leader = leader,
            .listing = {.title = lobby_title(leader.name),
                        .mode = "Wettkampf",
                        .bracket = bracket,
                        .bots = bots,
                        .info = Value::Object{{"site", std::string(site)}}},
            .players = players,
            .free = free,
            .rating = rating};
}

} // namespace

std::optional<std::size_t> fake_group_size() {
    const std::optional<std::string> text = env_text("HALVORIA_FAKE_GROUP");
    if (!text || !is_utf8(*text)) return std::nullopt;
    std::string_view digits = *text;
    // from_chars does not accept a leading plus, so one is removed here. "+4" gives 4, "1" is
    // raised to 2 and "99" lowered to 6, while "-3", "+" and "4 " give none.
    if (digits.starts_with('+')) digits.remove_prefix(1);
    if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A number too large for 64 bits is reported as an error and gives none, rather than being
    // clamped to 6.
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return std::clamp<std::uint64_t>(value, smallest_fake_group, largest_fake_group);
}

void fill_fake_group(FakeGroupTarget target, std::size_t size, bool player_follows) {
    std::vector<online::Member> members;
    fake_group_members(member_tags, member_fame, 0, size, members);
    target.status = online::OnlineStatus(online::OnlineStatus::Online);
    target.me = Player{.id = 1, .name = member_tags[0]};
    // Set only when there is none yet; the value equals the first entry of member_fame, so the
    // player's two figures agree.
    if (!target.rating) target.rating = online::Rating{.rating = 1910, .games = 31, .wins = 9};

    online::Group group{
        .code = std::string(group_code), .leader = player_follows ? 2u : 1u, .members = std::move(members)};
    // Settings and listing are copied out of the old group before it is replaced below.
    if (target.group) {
        group.settings = target.group->settings;
        group.listing = target.group->listing;
    } else {
        // A new group starts with one bot while a place is free, and with none when all six are
        // taken.
        group.settings = Value::Object{{"bots", std::uint64_t{size < largest_fake_group ? 1u : 0u}}};
    }
    target.group = std::move(group);

    // Only an empty list is filled, so the two lobbies are not added again on the next call.
    if (target.lobbies.empty()) {
        target.lobbies.push_back(fake_lobby(0, "H2PR9T", "Fennhalde", 6, 1, 3, 2, 2050));
        target.lobbies.push_back(fake_lobby(1, "WQ8DNA", "Dirazud", 2, 0, 1, 1, 1680));
    }
}

void run_fake_group(online::Online* online) {
    const std::optional<std::size_t> size = fake_group_size();
    if (!size || !online) return;
    // The target holds references, so the writes land directly in the online state.
    fill_fake_group({online->status, online->me, online->rating, online->group, online->lobbies}, *size,
                    env_is_set("HALVORIA_FAKE_GROUP_MEMBER"));
}

} // namespace halvoria::menu
