/*
 * Turns queued community actions, typed keys and the state of the connection into changes of the
 * community view. Each frame community_input handles typing first, then the drained actions, then
 * arrived pictures, and follow_connection last, so that what the earlier steps ask for is dealt
 * with in the same frame. The steps meet in the view: actions and typing set list_wanted or queue
 * requests, and follow_connection uses them up. Raising the change count has the picker built
 * anew. Importing or racing a shared course also writes the race choice.
 */
#include "menu/input/community_input.hpp"

#include "base/i18n.hpp"
#include "base/online.hpp"
#include "course/level_conversion.hpp"
#include "course/own_tracks.hpp"
#include "course/shared_courses.hpp"
#include "editor/community_view.hpp"
#include "editor/site_pictures.hpp"
#include "editor/track_browser.hpp"
#include "menu/input/menu_actions.hpp"
#include "menu/menu_lists.hpp"
#include "profile/board_run.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>
#include <variant>

namespace halvoria::menu {
namespace {

// Keeps out control characters: those below 32, and 127 to 159. A line feed (10) is refused, while
// "ä" (228) is taken.
bool takes_character(char32_t c) {
    constexpr char32_t first_printable = 32;
    return c >= first_printable && !(c >= 127 && c <= 159);
}

// The limit counts characters, not bytes: 40 umlauts fit although they take 80 bytes in UTF-8.
// Whatever goes beyond it is dropped without notice.
void append_limited(std::string& search, char32_t c) {
    if (char_count(search) < search_text_limit) append_char(search, c);
}

void raise(Mut<community::MenuCommunity>& view) {
    ++view.edit().changes;
}

} // namespace

bool type_search_key(std::string& search, const KeyboardInput& key) {
    switch (field_key(key)) {
    case LogicalKey::Character:
        // One key press can carry several characters; each is checked and counted on its own.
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

// The page, the picker and the choice change only after the file has been written, so a failed
// import leaves the menu as it was.
std::string import_community_course(const course::LevelFile& level, RaceChoice& choice, MenuScreen& page,
                                    MenuPicker& picker, const Path& levels) {
    std::vector<std::string> names;
    for (const course::OwnTrack& own : course::list_own_tracks(levels))
        names.push_back(own.name);
    const std::string name = course::unique_track_name(level.name, names);
    const Path file = levels / (course::level_file_stem(name) + ".toml");
    course::LevelFile named = level;
    named.name = name;
    // The name was compared with the listed tracks, not with the files on disk, so the path is
    // tested too and an existing file is not overwritten. The folder has to be there before the
    // file is written, hence the order of the calls.
    if (path_exists(file) || !create_folders(levels) || !replace_file(file, course::level_to_text(named)))
        return translate("work-cant-start");
    const course::SiteId site = course::site_of_level(level);
    // A mode that does not take any course gives way to Solo, since the imported course could not
    // be raced in it.
    if (!takes_any_course(choice.mode)) choice.mode = Mode::Solo;
    choice.site = site;
    choice.own_course = course::OwnTrack{.name = name, .path = file, .ticket = 0, .site = site};
    page = MenuScreen::Own;
    picker = MenuPicker::None;
    return translate("editor-imported", {{"name", name}});
}

std::optional<std::string> play_community_course(const CommunityCard& card, const course::LevelFile& level,
                                                 RaceChoice& choice, course::PendingCourse& pending,
                                                 PlayedCommunityTrack& played, UiActions& actions) {
    const auto entry = course::take_shared_course(
        {.name = card.name, .author = card.author, .text = course::level_to_text(level)}, pending);
    // Nothing in the choice has been changed yet, so a refusal leaves the player's earlier course
    // chosen.
    if (!entry) return translate("work-cant-start");
    // Ties the card's id to the path of the course that is about to be raced.
    played.track = PlayedTrack{card.id, entry->path};
    if (!takes_any_course(choice.mode)) choice.mode = Mode::Solo;
    choose_own_track(choice, *entry);
    // Pushed last, so that the course and the mode are in place before the start is carried out.
    actions.push(Action::Start);
    return std::nullopt;
}

namespace {

void drop_notice(online::Online* online, std::string text) {
    if (online) online->notify(std::move(text));
}

// The demo tracks are not on the server, so no list is asked for while they are shown.
void ask_for_list(community::MenuCommunity& shown) {
    if (!shown.demo) shown.list_wanted = true;
}

/// Carries out what one community action asks of the menu.
void apply_community_action(const CommunityItem& item, CommunityPorts& ports) {
    // The change is counted up front, so every action has the picker built anew, whatever its
    // outcome.
    community::MenuCommunity& shown = ports.view.edit();
    ++shown.changes;
    // Opening the picker is the menu's own business and is dealt with before the kind is cast to
    // one that the browser handles.
    if (item.kind == open_community_kind) {
        ports.picker.set(MenuPicker::Community);
        shown.view.report_armed.reset();
        ask_for_list(shown);
        return;
    }
    const CommunityAction action(static_cast<CommunityAction::Kind>(item.kind), item.value);
    const editor::CommunityOutcome outcome = editor::community_action(shown.view, action);
    if (std::holds_alternative<editor::outcome::Search>(outcome)) {
        shown.typing = !shown.typing;
    } else if (std::holds_alternative<editor::outcome::Reload>(outcome)) {
        ask_for_list(shown);
    } else if (const auto* message = std::get_if<editor::outcome::Message>(&outcome)) {
        drop_notice(ports.online, message->text);
    } else if (const auto* taken = std::get_if<editor::outcome::Import>(&outcome)) {
        // The import works on a copy of the picker, which is written back only if it differs. A
        // failed import therefore does not set the picker.
        MenuPicker picker = *ports.picker;
        drop_notice(ports.online, import_community_course(taken->level, ports.choice.edit(), ports.page.edit(), picker,
                                                          course::levels_folder()));
        if (picker != *ports.picker) ports.picker.set(picker);
    } else if (const auto* played = std::get_if<editor::outcome::Play>(&outcome)) {
        const CommunityCard card{.id = played->card.id, .name = played->card.title, .author = played->card.author};
        if (auto refused = play_community_course(card, played->level, ports.choice.edit(), ports.pending.edit(),
                                                 ports.played, ports.actions)) {
            drop_notice(ports.online, std::move(*refused));
        } else {
            // Only a course that could be chosen is reported as played. The request waits in the
            // view until follow_connection sends it later in the same frame.
            shown.view.requests.emplace_back(editor::request::Played{card.id});
        }
    }
}

/// Keeps the view in step with the connection: its status, the queued requests and the server's answers.
void follow_connection(CommunityPorts& ports, float seconds) {
    if (ports.view->demo) {
        // The demo tracks ask the server nothing, but a guest is not offered what he may not do on them either.
        const bool guest = ports.online && halvoria::profile::plays_as_guest(*ports.online);
        if (guest != ports.view->view.guest) {
            community::MenuCommunity& view = ports.view.edit();
            view.view.guest = guest;
            ++view.changes;
        }
        return;
    }
    const bool shown = ports.picker->kind == MenuPicker::Community;
    // Without an online state a wanted list is answered at once with an offline message, and the
    // queued requests are dropped because nobody can take them. Clearing list_wanted makes this
    // happen once for each wish, not every frame.
    if (!ports.online) {
        if (!ports.view->list_wanted) return;
        community::MenuCommunity& view = ports.view.edit();
        view.list_wanted = false;
        view.view.requests.clear();
        view.view.list = {.state = editor::TrackList::Message, .message = translate("work-online-offline")};
        ++view.changes;
        return;
    }
    online::Online& online = *ports.online;
    const editor::CommunityLink link = editor::community_link(online);
    const auto now = static_cast<std::uint8_t>(link);
    // Compares the link with the one stored last. The first link seen replaces no_link_yet and
    // does not ask for the list by itself; a later change to Ready does, if the picker is open.
    if (now != ports.view->view.link) {
        community::MenuCommunity& view = ports.view.edit();
        // Coming online with the picker open fetches the list that could not be had.
        if (shown && link == editor::CommunityLink::Ready && view.view.link != editor::no_link_yet)
            view.list_wanted = true;
        view.view.link = now;
    }
    // Comes after the link check, which may have set the mark just now.
    if (ports.view->list_wanted) {
        community::MenuCommunity& view = ports.view.edit();
        view.list_wanted = false;
        editor::community_set_status(view.view, link);
        ++view.changes;
    }
    if (!ports.view->view.requests.empty()) {
        community::MenuCommunity& view = ports.view.edit();
        editor::community_send(view.view, online);
        ++view.changes;
    }
    // Answers are taken in even after the picker has closed, as long as the view waits for one.
    // Otherwise neither the update nor edit() runs.
    if ((shown || ports.view->view.waiting) && editor::community_update(ports.view.edit().view, online, seconds))
        ++ports.view.edit().changes;
}

} // namespace

void community_input(UiActions& actions, Keyboard& keys, MessageReader<KeyboardInput> typed, Mut<MenuPicker> picker,
                     Mut<community::MenuCommunity> view, Mut<CommunitySearch> search, Mut<MenuScreen> page,
                     Mut<RaceChoice> choice, Mut<course::PendingCourse> pending, PlayedCommunityTrack& played,
                     online::Online* online, const RealClock* clock, std::optional<Mut<Assets<Image>>> images,
                     Query<Mut<Text>, With<editor::SearchText>> fields) {
    // Taken out before the typing is handled, because an action that arrives in this frame ends
    // the typing.
    std::vector<CommunityItem> drained;
    drain_community_actions(actions, drained);
    const auto presses = typed.read();

    if (view->typing) {
        // The picker was closed while the field had the focus: only the mark is cleared, and the
        // keys stay for others.
        if (picker->kind != MenuPicker::Community) {
            view.edit().typing = false;
        } else {
            std::string text = search->text;
            bool still_typing = true;
            bool handled = false;
            bool sent = false;
            for (const KeyboardInput& key : presses) {
                // Once a key has ended the typing, the rest of the frame's presses are ignored.
                // With "a", Enter and "b" in one frame, the search is sent with "a" added and
                // without "b".
                if (!key.pressed || !still_typing) continue;
                handled = true;
                still_typing = type_search_key(text, key);
                sent = !still_typing && key.key == LogicalKey::Enter;
            }
            // The search field has the keyboard: no other system acts on these keys in this frame.
            keys.reset_all();
            if (sent) {
                community::MenuCommunity& shown = view.edit();
                shown.view.search = text;
                // The old page number belongs to the old search, so a new one starts at the first
                // page.
                shown.view.page = 0;
                ask_for_list(shown);
            }
            // Any action, from the community or still in the queue, ends the typing just as Enter
            // and Escape do. Only Enter sends the search.
            if (!drained.empty() || !actions.list.empty() || (handled && !still_typing)) {
                view.edit().typing = false;
                raise(view);
            } else if (handled) {
                // Typing rewrites the field alone; the picker is not built anew for each key.
                const std::string shown = text + "|";
                for (auto [field] : fields)
                    if (field->value != shown) field.edit().value = shown;
            }
            search.set(CommunitySearch{std::move(text)});
        }
    } else if (picker->kind == MenuPicker::Community && view->view.detail && keys.just_pressed(KeyCode::Escape)) {
        // Escape closes the opened track first; only a second one closes the picker.
        keys.reset(KeyCode::Escape);
        view.edit().view.detail.reset();
        raise(view);
    }

    CommunityPorts ports{actions, picker, view, page, choice, pending, played, online};
    const bool was_typing = view->typing;
    for (const CommunityItem& item : drained)
        apply_community_action(item, ports);
    // Typing goes on from the search that the list was asked for with.
    if (view->typing && !was_typing) search.set(CommunitySearch{view->view.search});

    // The picture store and the view are touched only when a picture has arrived, so that an idle menu changes neither.
    const bool arrived =
        std::ranges::any_of(view->view.picture_loads, [](const auto& load) { return load.second.is_finished(); });
    // Finished pictures are collected even while the picker is closed, but only an open one needs
    // to be built anew for them.
    if (images && arrived && editor::poll_site_shots(view.edit().view, images->edit()) &&
        picker->kind == MenuPicker::Community)
        raise(view);
    // Without a clock no time passes for the connection.
    follow_connection(ports, clock ? clock->delta() : 0.0f);
}

} // namespace halvoria::menu
