/*
 * Shows invitations and notices as a column of cards above the other screens. spawn_toasts makes
 * an empty area marked Toasts, place_toasts moves it to suit the current screen, and show_toasts
 * fills it with cards. The three share only that area, and the last two do nothing while there is
 * none. Placing starts afresh on each run, whereas the cards are rebuilt only when their content
 * or the language changes.
 */
#include "online/friends/toasts.hpp"

#include "base/i18n.hpp"
#include "base/phase.hpp"
#include "ui/kit.hpp"
#include "ui/marks.hpp"
#include "veldra-base/records/json.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>

namespace halvoria::friends {
namespace {

using namespace online;

constexpr float area_width = 520;
constexpr float area_top = 14;
/// On the title screen the toasts stand in the free stretch of the top bar, when it is at least this wide.
constexpr float least_room_width = 320;
/// Else under the top bar's right end, so that its buttons stay free to click.
constexpr float title_area_top = 78;
constexpr float title_area_right = 40;
/// Between a screen's shelf and the notices under it.
constexpr float shelf_gap = 8;
/// Above every other screen, so that a notice is seen wherever it arrives.
constexpr int toast_layer = 60;

/// A card whose ground hides what lies below, as the friends window's does.
Style toast_card(Style style) {
    style = card(style);
    style.fill = palette::navy;
    return style;
}

TextStyle toast_text() {
    TextStyle look = body_text(14);
    look.shadow = TextShadow{.offset = {1.5f, 1.5f}, .color = palette::text_shadow};
    return look;
}

// Writes down everything the cards depend on, so that equal keys mean equal cards. The count of
// language changes is part of it because the cards hold translated texts, which would otherwise
// stay in the old language.
std::string toasts_key(std::span<const Invitation> invitations, std::span<const Notice> notices) {
    Value::Array invited;
    for (const Invitation& invitation : invitations)
        invited.emplace_back(Value::Array{invitation.from.id, invitation.from.name, invitation.code});
    Value::Array texts;
    for (const Notice& notice : notices)
        texts.emplace_back(notice.text);
    return write_json(Value::Array{language_changes(), std::move(invited), std::move(texts)});
}

// The index is the invitation's place in the list, and the buttons send it back as their argument.
// It stays right because any change to the list changes the key and so rebuilds the cards.
void invitation_toast(UiBuilder area, const Invitation& invitation, std::size_t index) {
    const UiBuilder row = area.row(toast_card({.align = Align::Center, .gap = 10, .padding = 12}));
    // The text takes all the spare width, which keeps both buttons at the right end.
    row.text(translate("friends-invite-toast", {{"name", invitation.from.name}}), toast_text(), {.grow = 1});
    button(row, translate("friends-join"), SocialAction(SocialAction::AcceptInvite, index),
           {.width = 110, .height = 40, .font_size = 14});
    button(row, "X", SocialAction(SocialAction::DeclineInvite, index), {.width = 40, .height = 40, .font_size = 14});
}

void notice_toast(UiBuilder area, const Notice& notice) {
    area.node(toast_card({.padding = {10, 14}})).text(notice.text, toast_text());
}

} // namespace

void spawn_toasts(Commands commands) {
    // The left edge stands at the middle of the screen, and the negative margin pulls it back by
    // half the width, 260 of 520, which centres the area.
    UiBuilder::root(commands, {.absolute = true,
                               .left = 50_pct,
                               .top = area_top,
                               .width = area_width,
                               .direction = FlexDirection::Column,
                               .gap = 8,
                               .margin = edge::left(-area_width / 2),
                               .z = toast_layer,
                               .pick = Pick::Ignore})
        .with(Toasts{});
}

void place_toasts(const State<Phase>* phase, Query<const ComputedNode, With<NoticeRoom>> rooms,
                  Query<const ComputedNode, With<NoticeShelf>> shelves, Query<Mut<Style>, With<Toasts>> areas) {
    // Without a phase resource the screen counts as any other than the title.
    const bool title = phase && *phase == Phase::Title;
    std::optional<Rect> room;
    // Hidden or narrow rooms are passed over; if several fit, the last one wins.
    for (auto [node] : rooms)
        if (node.visible && node.logical_size().x >= least_room_width) room = node.logical_rect();
    std::optional<float> shelf;
    for (auto [node] : shelves)
        if (node.visible) shelf = node.logical_rect().max.y + shelf_gap;
    for (auto [style] : areas) {
        // Each field that a branch below may change is first set back to the centred default.
        // Otherwise the right edge or the narrower width from the title screen would linger on the
        // next screen.
        Style placed = *style;
        placed.width = area_width;
        placed.left = Length(50_pct);
        placed.top = area_top;
        placed.right = automatic;
        placed.margin = edge::left(-area_width / 2);
        if (title && room) {
            // A room from 600 to 1000 is 400 wide, so the area takes 400 and starts at 800 - 200 =
            // 600. In a wider room it keeps its 520 and stands in the middle.
            const float width = std::min(area_width, room->width());
            placed.width = width;
            placed.left = room->center().x - width / 2;
            placed.margin = Edges{};
        } else if (title) {
            // The left edge is released so that the right one decides the place, and the margin is
            // zeroed because the centring shift would move the area off it.
            placed.left = automatic;
            placed.top = title_area_top;
            placed.right = Length(title_area_right);
            placed.margin = Edges{};
        } else if (shelf) {
            // Only the top moves and the area stays centred: a shelf that ends at 60 puts it at
            // 68. On the title screen a shelf has no effect.
            placed.top = *shelf;
        }
        style.set(std::move(placed));
    }
}

void show_toasts(const Online* online, const FriendsOpen& open, Query<Entity, With<Toasts>> areas,
                 Local<std::string> shown_key, Commands commands) {
    const auto area = areas.first();
    // Returns before the key is stored, so that the cards are still built once the area exists.
    if (!area) return;
    // The window lists the invitations itself while it is open.
    std::span<const Invitation> invitations;
    std::span<const Notice> notices;
    // Without an Online both lists stay empty, which also clears cards left from before.
    if (online) {
        if (!open.open) invitations = online->invites;
        notices = online->notices;
    }
    std::string key = toasts_key(invitations, notices);
    // The stored key starts out empty and a written one never is, so the first run always gets
    // past this line.
    if (key == *shown_key) return;
    *shown_key = std::move(key);

    // The old cards are removed before all are built anew, invitations first and notices below
    // them.
    const UiBuilder toasts = UiBuilder(commands, *area).clear();
    for (std::size_t index = 0; index < invitations.size(); ++index)
        invitation_toast(toasts, invitations[index], index);
    for (const Notice& notice : notices)
        notice_toast(toasts, notice);
}

} // namespace halvoria::friends
