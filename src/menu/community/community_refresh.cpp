/*
 * Marks the community list, and the track opened in it, to be fetched again; the requests
 * themselves are sent later by community_input.
 */
#include "menu/community/community_refresh.hpp"

namespace halvoria::menu::community {

void refresh_community_on_title(const MenuPicker& picker, Mut<MenuCommunity> community) {
    // Tested before edit(), so that nothing is touched when the picker is closed or shows the
    // demo.
    if (picker.kind != MenuPicker::Community || community->demo) return;
    MenuCommunity& shown = community.edit();
    if (shown.view.detail) shown.view.requests.emplace_back(editor::request::Get{shown.view.detail->card.id});
    shown.list_wanted = true;
}

} // namespace halvoria::menu::community
