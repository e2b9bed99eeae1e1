/*
 * Puts the demo tracks into the view with the first one opened, and raises the change count so
 * that the picker is built anew.
 */
#include "menu/community/menu_community.hpp"

namespace halvoria::menu::community {

void MenuCommunity::fill_demo_community() {
    demo = true;
    view.list = {.state = editor::TrackList::Cards, .cards = editor::demo_community_tracks(), .more = true};
    view.detail = editor::TrackDetail{.card = view.list.cards.front()};
    view.report_armed.reset();
    ++changes;
}

} // namespace halvoria::menu::community
