#include "menu/input/community_input.hpp"

#include "course/level_conversion.hpp"
#include "course/own_tracks.hpp"
#include "course/shared_courses.hpp"
#include "menu/input/menu_actions.hpp"
#include "menu/menu_lists.hpp"
#include "shell/i18n.hpp"
#include "veldra-base/text.hpp"

namespace halvoria::menu {
namespace {

std::mutex played_guard;
std::optional<PlayedTrack> played;

bool takes_character(char32_t c) {
    constexpr char32_t first_printable = 32;
    return c >= first_printable && !(c >= 127 && c <= 159);
}

void append_limited(std::string& search, char32_t c) {
    if (char_count(search) < search_text_limit) append_char(search, c);
}

void raise(Mut<community::MenuCommunity>& view) {
    ++view.edit().changes;
}

} // namespace

bool type_search_key(std::string& search, const KeyboardInput& key) {
    switch (key.key) {
    case LogicalKey::Character:
        for (const char32_t c : decode_utf8(key.text)) {
            if (takes_character(c)) append_limited(search, c);
        }
        return true;
    case LogicalKey::Space: append_limited(search, U' '); return true;
    case LogicalKey::Backspace: pop_char(search); return true;
    case LogicalKey::Enter:
    case LogicalKey::Escape: return false;
    default: return true;
    }
}

void set_played_community_track(PlayedTrack track) {
    const std::scoped_lock lock(played_guard);
    played = std::move(track);
}

std::optional<PlayedTrack> played_community_track() {
    const std::scoped_lock lock(played_guard);
    return played;
}

std::string import_community_course(const course::LevelFile& level, RaceChoice& choice, MenuScreen& page,
                                    MenuPicker& picker, const Path& levels) {
    std::vector<std::string> names;
    for (const course::OwnTrack& own : course::list_own_tracks(levels))
        names.push_back(own.name);
    const std::string name = course::unique_track_name(level.name, names);
    const Path file = levels / (course::level_file_stem(name) + ".toml");
    course::LevelFile named = level;
    named.name = name;
    if (path_exists(file) || !create_folders(levels) || !replace_file(file, course::level_to_text(named)))
        return translate("work-cant-start");
    const course::SiteId site = course::site_of_level(level);
    if (!takes_any_course(choice.mode)) choice.mode = Mode::Solo;
    choice.site = site;
    choice.own_course = course::OwnTrack{.name = name, .path = file, .ticket = 0, .site = site};
    page = MenuScreen::Own;
    picker = MenuPicker::None;
    return translate("editor-imported", {{"name", name}});
}

std::optional<std::string> play_community_course(const CommunityCard& card, const course::LevelFile& level,
                                                 RaceChoice& choice, course::PendingCourse& pending,
                                                 UiActions& actions) {
    const auto entry = course::take_shared_course(
        {.name = card.name, .author = card.author, .text = course::level_to_text(level)}, pending);
    if (!entry) return translate("work-cant-start");
    set_played_community_track({card.id, entry->path});
    if (!takes_any_course(choice.mode)) choice.mode = Mode::Solo;
    choose_own_track(choice, *entry);
    actions.push(Action::Start);
    return std::nullopt;
}

void community_input(UiActions& actions, Keyboard& keys, MessageReader<KeyboardInput> typed, Mut<MenuPicker> picker,
                     Mut<community::MenuCommunity> view, Mut<CommunitySearch> search) {
    std::vector<CommunityItem> drained;
    drain_community_actions(actions, drained);
    const auto presses = typed.read();

    if (view->typing) {
        if (picker->kind != MenuPicker::Community) {
            view.edit().typing = false;
        } else {
            std::string text = search->text;
            bool still_typing = true;
            bool handled = false;
            for (const KeyboardInput& key : presses) {
                if (!key.pressed || !still_typing) continue;
                handled = true;
                still_typing = type_search_key(text, key);
            }
            // The search field has the keyboard: no other system acts on these keys in this frame.
            keys.reset_all();
            search.set(CommunitySearch{std::move(text)});
            if (!drained.empty() || !actions.list.empty() || (handled && !still_typing)) {
                view.edit().typing = false;
                raise(view);
            }
        }
    }

    for (const CommunityItem& item : drained) {
        if (item.kind == open_community_kind) picker.set(MenuPicker::Community);
        raise(view);
    }
}

} // namespace halvoria::menu
