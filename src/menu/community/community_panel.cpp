/*
 * Builds the content of the community picker: an introductory text, the tracks, and the key hint.
 * When both a community view and an image store are present, the shared track browser draws the
 * tracks; if either is missing, a plain frame with the "be first" text stands in. Both paths offer
 * the same way on, which community_fallback derives from the online state.
 */
#include "menu/community/community_panel.hpp"

#include "base/i18n.hpp"
#include "base/online.hpp"
#include "editor/track_browser.hpp"
#include "menu/community/menu_community.hpp"
#include "menu/main_menu.hpp"
#include "menu/pickers/picker_window.hpp"

namespace halvoria::menu::community {

namespace {

/// Without a view to show, the frame of an empty list and the way on.
void empty_list(UiBuilder content, const MenuParams& menu) {
    // As wide as the browser that it stands in for, but never wider than its parent.
    const UiBuilder list = content.column({.width = community_browser_width,
                                           .max_width = 100_pct,
                                           .align = Align::Center,
                                           .gap = 14,
                                           .padding = {36, 24},
                                           .border = 1,
                                           .radius = 10,
                                           .fill = palette::ink.with_alpha(0.55f),
                                           .border_color = palette::border,
                                           .pick = Pick::Ignore});
    TextStyle empty = body_text(15, palette::key_text);
    empty.align = TextAlign::Center;
    list.text(translate("community-be-first"), empty);
    const Fallback fallback = community_fallback(menu.online);
    button(list, fallback.label, fallback.action, {.width = 220, .height = 40});
}

} // namespace

std::string community_play_label(Mode mode) {
    // Every mode but Wettkampf is shown as Solo, so the label names one of these two whatever mode
    // is chosen in the menu.
    return translate("community-play-as",
                     {{"mode", mode_name(mode == Mode::Wettkampf ? Mode::Wettkampf : Mode::Solo)}});
}

Fallback community_fallback(const online::Online* online) {
    using Status = online::OnlineStatus;
    // No online state counts as signed out, and so does a login still under way: the button leads
    // to Friends until the login is through. With any other status it asks for the list again.
    const bool signed_out = !online || online->status == Status::LoggedOut || online->status == Status::LoggingIn;
    if (signed_out) return {translate("community-sign-in"), Action::Friends};
    return {translate("community-again"), CommunityAction(CommunityAction::Refresh)};
}

void community_panel(UiBuilder content, const MenuParams& menu) {
    content.text(translate("community-about"), body_text(15, palette::key_text));
    if (menu.community && menu.images) {
        MenuCommunity& shown = *menu.community;
        const Fallback fallback = community_fallback(menu.online);
        // The browser deals in CommunityAction, and action_for wraps each one as a menu Action.
        editor::track_browser_ui(content, shown.view, *menu.images,
                                 {.play_label = community_play_label(menu.choice.mode),
                                  .extras = {{fallback.label, fallback.action}},
                                  .be_first = translate("community-be-first"),
                                  .action_for = [](CommunityAction action) { return Action(action); },
                                  .width = community_browser_width,
                                  .typing = shown.typing});
    } else {
        empty_list(content, menu);
    }
    picker_hint(content, "menu-picker-keys");
}

} // namespace halvoria::menu::community
