/*
 * Carries out menu actions on the references in MenuState, and records in MenuEffects what the
 * caller must do afterwards, such as saving, quitting or queueing an action for another handler.
 * An action passes through three switches in turn, for the race choice, the rules and the views,
 * until one of them knows its kind. Changes to the course or the page also withdraw a waiting
 * start, since start() only sets a request that the caller acts on later. Lobby and search
 * requests are sent directly, and without the online service they are skipped.
 */
#include "menu/input/menu_actions.hpp"

#include "base/build_info.hpp"
#include "base/menu_state.hpp"
#include "base/site_id.hpp"
#include "course/own_tracks.hpp"
#include "menu/lobby/group_rules.hpp"
#include "menu/lobby/ready_line.hpp"
#include "menu/menu_lists.hpp"
#include "menu/setup_labels.hpp"
#include "online/net_version.hpp"
#include "veldra-base/enum_names.hpp"

#include <algorithm>
#include <cstddef>

namespace halvoria::menu {
namespace {

using course::OwnTrack;

constexpr std::size_t own_rows_per_page = 6;
constexpr std::uint8_t max_strength = 2;
constexpr std::uint8_t min_rivals = 1;
constexpr std::uint8_t max_rivals = 5;
// The limit index is taken modulo this count, so it must not exceed the length of
// time_limit_minutes.
constexpr std::uint8_t time_limit_count = 5;

// A remainder in C++ takes the sign of the dividend, so n is added and the remainder taken again:
// wrap(-1, 6) gives -1, then 5, and wrap(6, 6) gives 0. The count must not be zero; callers with a
// list check first that it is not empty.
std::size_t wrap(std::ptrdiff_t value, std::size_t count) {
    const auto n = static_cast<std::ptrdiff_t>(count);
    return static_cast<std::size_t>(((value % n) + n) % n);
}

void close(MenuState& state) {
    state.picker = MenuPicker::None;
}

// A requested start stays set over frames until its course stands. Without this call it would go
// on with the newly chosen course, which the player has not confirmed.
void cancel_start(MenuState& state) {
    state.start_requested = false;
}

// No own course, or one that is not in the list, counts as position 0, so stepping and paging have
// a valid origin whenever the list is not empty.
std::size_t own_position(const MenuState& state) {
    if (!state.choice.own_course) return 0;
    return course::position_of(*state.choice.own_course, state.own_tracks).value_or(0);
}

void step_site(MenuState& state, int step) {
    cancel_start(state);
    if (state.page == MenuScreen::Setup) {
        if (!takes_any_course(state.choice.mode)) return;
        const auto current = static_cast<std::size_t>(state.choice.site);
        // A site numbered outside 1 to 4 counts as row 0, so from there a step of 1 leads to row 1
        // and a step of -1 to the last race site.
        const std::size_t row = current >= 1 && current <= 4 ? current : 0;
        state.choice.site = course::all_sites[wrap(static_cast<std::ptrdiff_t>(row) + step, course::race_site_count)];
        state.choice.own_course.reset();
    } else if (state.page == MenuScreen::Own && !state.own_tracks.empty()) {
        const std::size_t at = own_position(state);
        choose_own_track(state.choice,
                         state.own_tracks[wrap(static_cast<std::ptrdiff_t>(at) + step, state.own_tracks.size())]);
    }
}

void start(MenuState& state) {
    // The leader's start takes a member from wherever the member waits, also from the own tracks without a track.
    const bool group_start = state.group_race && state.group_race->active;
    if (state.page == MenuScreen::Own && !state.choice.own_course && !group_start) return;
    // Pressing start again while one waits does not queue the file a second time, and a mode that
    // takes no own course skips the file altogether.
    if (!state.start_requested && state.choice.own_course && takes_any_course(state.choice.mode)) {
        // A level that cannot race stays chosen, and the status line says why; the site's own course in its place
        // would be a race that the player did not ask for.
        if (!course::queue_course_file(*state.choice.own_course, state.pending)) return;
    }
    state.start_requested = true;
}

// The picker's kind decides what is left to settle, so close() comes last, as it sets the kind to
// None.
void close_picker(MenuState& state, MenuEffects& effects) {
    // The news are this build's, so they are marked read with its stamp, as the update card marks them. The patch
    // notes open on the same items, most often from the news window itself, which they replace: closing them
    // closes the news too, or the news would open by themselves again at every start.
    const bool news_seen = state.picker.kind == MenuPicker::News || state.picker.kind == MenuPicker::PatchNotes;
    if (news_seen && state.settings.news_read != build_stamp) {
        state.settings.news_read = build_stamp;
        effects.save_settings = true;
    }
    if (state.picker.kind == MenuPicker::Community) {
        // Looks the chosen course up again in the current list. When the result differs it
        // replaces the choice; an empty result clears the own course and keeps the site.
        auto kept = course::find_track_entry(state.choice.own_course, state.own_tracks);
        // A start that waits for a course that is no longer chosen would race the wrong one.
        if (kept != state.choice.own_course) {
            cancel_start(state);
            if (kept) state.choice.site = kept->site;
            state.choice.own_course = std::move(kept);
        }
    }
    close(state);
}

/// Drops the tail of per-bot strengths that only repeats the common one.
void trim_strengths(Settings& settings) {
    // With a common strength of 1, {2, 1, 1} becomes {2}, while {1, 2} stays whole, as the leading
    // 1 holds the place of the first bot. A bot beyond the list has the common strength, so
    // nothing changes for it.
    while (!settings.bot_strengths.empty() && settings.bot_strengths.back() == settings.rivals)
        settings.bot_strengths.pop_back();
}

void step_bots(MenuState& state, MenuEffects& effects, int step) {
    // In a group the count is not changed here: the step goes out as a social action for another
    // handler, and the player's own settings stay untouched.
    if (state.online && state.online->group) {
        effects.requeue.emplace_back(SocialAction::bots(static_cast<std::int8_t>(step)));
        return;
    }
    state.settings.rival_count =
        static_cast<std::uint8_t>(std::clamp(state.settings.rival_count + step, int{min_rivals}, int{max_rivals}));
    effects.save_settings = true;
}

void remove_bot(MenuState& state, MenuEffects& effects, std::size_t bot) {
    auto& strengths = state.settings.bot_strengths;
    // Erasing moves the later strengths down one place, so each remaining bot keeps its own: with
    // a common strength of 1, {2, 0, 1} without bot 0 is {0, 1}, which is trimmed to {0}. A bot
    // beyond the list has no entry to erase.
    if (bot < strengths.size()) strengths.erase(strengths.begin() + static_cast<std::ptrdiff_t>(bot));
    trim_strengths(state.settings);
    effects.save_settings = true;
    step_bots(state, effects, -1);
}

// Steps one bot's strength from 0 to 1 to 2 and back to 0. With a common strength of 1 and an
// empty list, bot 2 reads 1, the list grows to {1, 1, 1} and ends as {1, 1, 2}; two more steps
// give {1, 1, 0} and then {1, 1, 1}, which is trimmed to nothing.
void step_bot_strength(MenuState& state, MenuEffects& effects, std::size_t bot) {
    auto& strengths = state.settings.bot_strengths;
    const std::uint8_t current = bot < strengths.size() ? strengths[bot] : state.settings.rivals;
    const std::uint8_t level = std::min(current, max_strength);
    // The gap up to this bot is filled with the common strength, so the bots before it keep the
    // strength they had.
    if (strengths.size() <= bot) strengths.resize(bot + 1, state.settings.rivals);
    strengths[bot] = level == max_strength ? 0 : static_cast<std::uint8_t>(level + 1);
    trim_strengths(state.settings);
    effects.save_settings = true;
}

void drop_viewer(MenuState& state, MenuEffects& effects, std::size_t viewer) {
    auto& joined = state.streamer.joined;
    if (viewer < joined.size()) joined.erase(joined.begin() + static_cast<std::ptrdiff_t>(viewer));
    state.settings.rival_count =
        static_cast<std::uint8_t>(std::clamp(int{state.settings.rival_count} - 1, int{min_rivals}, int{max_rivals}));
    effects.save_settings = true;
}

void block_viewer(MenuState& state, std::size_t viewer) {
    auto& joined = state.streamer.joined;
    if (viewer >= joined.size()) return;
    // A copy, as the erase below overwrites or destroys the entry while the name is still needed
    // for the other two lists.
    std::string name = joined[viewer];
    joined.erase(joined.begin() + static_cast<std::ptrdiff_t>(viewer));
    dedup_names(state.streamer.talkers, name);
    state.streamer.blocked.push_back(std::move(name));
}

void step_own_page(MenuState& state, int step) {
    if (state.own_tracks.empty()) return;
    // Rounds up, so 13 tracks fill 3 pages. Counting from 0, a step of 1 from track 8 on page 1
    // leads to page 2 and picks track 12, the first there; one more step wraps to page 0.
    const std::size_t pages = (state.own_tracks.size() + own_rows_per_page - 1) / own_rows_per_page;
    const std::size_t page = own_position(state) / own_rows_per_page;
    const std::size_t next = wrap(static_cast<std::ptrdiff_t>(page) + step, pages);
    choose_own_track(state.choice, state.own_tracks[next * own_rows_per_page]);
    cancel_start(state);
}

// The two towers have boards of their own, whatever the site; otherwise a race site's number is
// its board, and any other site falls back to 0.
std::uint8_t board_of(const RaceChoice& choice) {
    if (choice.mode == Mode::Endlos) return 6;
    if (choice.mode == Mode::Wochenturm) return 5;
    const auto site = static_cast<std::uint8_t>(choice.site);
    return site < course::race_site_count ? site : 0;
}

void open_profile(MenuState& state, std::uint8_t tab) {
    state.picker = MenuPicker::Profile;
    state.view.tab = tab;
    state.view.full = false;
}

/// The actions that choose the race, the page and the picker.
bool apply_choice_action(MenuState& state, const Action& action, MenuEffects& effects) {
    RaceChoice& choice = state.choice;
    // A known kind counts as handled even when its index is out of range and nothing changes; only
    // kinds not listed here return false and go on to the next switch.
    switch (action.kind) {
    case Action::Start: start(state); break;
    case Action::Quit: effects.quit = true; break;
    case Action::HeroPrev: choice.hero = (choice.hero + hero_count - 1) % hero_count; break;
    case Action::HeroNext: choice.hero = (choice.hero + 1) % hero_count; break;
    case Action::SlotNext:
        if (action.index() < slot_count) {
            const auto slot = static_cast<std::uint8_t>(action.index());
            choice.loadout[slot] = combat::cycle_slot_ability(state.abilities, slot, choice.loadout[slot], 1);
        }
        break;
    case Action::SitePrev: step_site(state, -1); break;
    case Action::SiteNext: step_site(state, 1); break;
    case Action::OpenMode:
        choice.mode = all_modes[action.index() % all_modes.size()];
        choice.own_course.reset();
        state.page = MenuScreen::Setup;
        close(state);
        cancel_start(state);
        break;
    case Action::OpenOwn:
        open_own_tracks(choice, state.own_tracks);
        state.page = MenuScreen::Own;
        close(state);
        cancel_start(state);
        break;
    case Action::MenuBack:
        state.page = MenuScreen::Modes;
        close(state);
        cancel_start(state);
        break;
    case Action::HeroGrid: state.picker = MenuPicker::Hero; break;
    case Action::PickHero:
        choice.hero = action.index() % hero_count;
        close(state);
        break;
    case Action::SlotPicker: state.picker = MenuPicker::of_slot(static_cast<std::uint8_t>(action.value)); break;
    case Action::PickAbility:
        if (action.index() < slot_count && static_cast<std::size_t>(action.second) < state.abilities.list.size())
            choice.loadout[action.index()] = static_cast<std::size_t>(action.second);
        close(state);
        break;
    case Action::ClosePicker: close_picker(state, effects); break;
    case Action::PickSite:
        cancel_start(state);
        if (action.index() < course::race_site_count) {
            choice.site = course::all_sites[action.index()];
            choice.own_course.reset();
        }
        break;
    case Action::PickOwn:
        if (action.index() < state.own_tracks.size()) choose_own_track(choice, state.own_tracks[action.index()]);
        cancel_start(state);
        break;
    case Action::OwnMode: choice.mode = action.value != 0 ? Mode::Wettkampf : Mode::Solo; break;
    case Action::OwnPage: step_own_page(state, action.value); break;
    case Action::NewCourse:
        // The flag and the requeued action belong together: the caller sets the editor's request
        // from the flag before it pushes the action for another handler.
        effects.fresh_course = true;
        effects.requeue.emplace_back(Action::Editor);
        break;
    default: return false;
    }
    return true;
}

/// The actions of the rules panel, which a group's follower cannot change.
bool apply_rule_action(MenuState& state, const Action& action, MenuEffects& effects) {
    Settings& settings = state.settings;
    // A follower's change of a shared rule ends at its break and still returns true, so no later
    // switch sees it. The ghosts, the checkpoint and the viewers are not tested against it.
    const bool follower = follows_group(state.online);
    switch (action.kind) {
    case Action::ToggleGhost:
        settings.ghost = !settings.ghost;
        effects.save_settings = true;
        break;
    case Action::ToggleWorldGhost:
        settings.world_ghost = !settings.world_ghost;
        effects.save_settings = true;
        break;
    case Action::ToggleAttacks:
        if (follower) break;
        settings.attacks = !settings.attacks;
        effects.save_settings = true;
        break;
    case Action::ToggleWeather:
        if (follower) break;
        settings.weather = !settings.weather;
        effects.save_settings = true;
        break;
    case Action::SetStrength:
        if (follower) break;
        settings.rivals = static_cast<std::uint8_t>(std::min(action.value, int{max_strength}));
        settings.bot_strengths.clear();
        effects.save_settings = true;
        break;
    case Action::SetLimit:
        if (follower) break;
        state.career.time_limit_minutes = time_limit_minutes[action.index() % time_limit_count];
        effects.save_profile = true;
        break;
    case Action::StepCheckpoint: {
        // Signed numbers let a step go below zero before the clamp. With 40 reached and 50 stored,
        // a step of -10 counts from 40 and gives 30, and from 5 it gives 0 instead of wrapping
        // round.
        const auto reached = static_cast<std::int64_t>(state.career.endless_reached);
        const auto from = std::min(static_cast<std::int64_t>(settings.endless_start), reached);
        settings.endless_start = static_cast<std::uint64_t>(std::clamp<std::int64_t>(from + action.value, 0, reached));
        effects.save_settings = true;
        break;
    }
    case Action::AddBot:
        if (!follower) step_bots(state, effects, 1);
        break;
    case Action::RemoveBotAt:
        if (!follower) remove_bot(state, effects, action.index());
        break;
    case Action::BotStrength:
        if (!follower) step_bot_strength(state, effects, action.index());
        break;
    case Action::DropViewer: drop_viewer(state, effects, action.index()); break;
    case Action::BlockViewer: block_viewer(state, action.index()); break;
    default: return false;
    }
    return true;
}

void ask_for_lobbies(const MenuState& state) {
    if (state.online) state.online->send(lobby::lobby_list_request(state.browse));
}

void join_lobby(MenuState& state, std::size_t position) {
    if (state.online && position < state.online->lobbies.size())
        state.online->send(online::to_server::JoinLobby{.code = state.online->lobbies[position].code});
    close(state);
}

void search_game(const MenuState& state) {
    // Tagged with the build, as listings are, so that only games of the same build are matched.
    if (state.online)
        state.online->send(online::to_server::Search{.mode = online::version_tag(enum_name(Mode::Wettkampf)),
                                                     .brackets = {2, 3, 4, 5, 6}});
}

void toggle_public(const MenuState& state) {
    const online::Online* online = state.online;
    if (!online || !online->leads_group()) return;
    if (online->group->listing)
        online->set_public(std::nullopt);
    else
        online->set_public(
            lobby::default_lobby_title(*online, state.choice, state.settings, state.career.time_limit_minutes));
}

/// The actions of the lobby browser, matchmaking and the profile picker.
void apply_view_action(MenuState& state, const Action& action) {
    // Counts as 0 without the online service, so LobbyPick then clears the selection and never
    // touches the null pointer.
    const std::size_t lobby_count = state.online ? state.online->lobbies.size() : 0;
    switch (action.kind) {
    case Action::LobbyBracket:
        // Value 0 clears the bracket. The selection goes too, as it was made in the previous list,
        // and a new list is asked for with the changed bracket.
        state.browse.bracket =
            action.value != 0 ? std::optional(static_cast<std::uint8_t>(action.value)) : std::nullopt;
        state.browse.selected.reset();
        ask_for_lobbies(state);
        break;
    case Action::LobbyPick:
        // Keeps the lobby's code, not its position, so the selection does not shift to another
        // lobby when the list changes.
        if (action.index() < lobby_count)
            state.browse.selected = state.online->lobbies[action.index()].code;
        else
            state.browse.selected.reset();
        break;
    case Action::BrowseLobbies:
        state.picker = MenuPicker::Lobbies;
        ask_for_lobbies(state);
        break;
    case Action::JoinLobby: join_lobby(state, action.index()); break;
    case Action::SearchGame: search_game(state); break;
    case Action::CancelSearch:
        if (state.online) state.online->send(online::to_server::CancelSearch{});
        break;
    case Action::TogglePublic: toggle_public(state); break;
    case Action::OpenProfile: open_profile(state, 0); break;
    case Action::OpenRankings:
        open_profile(state, static_cast<std::uint8_t>(std::clamp<int>(state.settings.rival_count, 1, 5)));
        break;
    case Action::OpenBoardOf:
        state.picker = MenuPicker::Profile;
        state.view.tab = profile::boards_tab;
        state.view.board = board_of(state.choice);
        break;
    case Action::ProfileTab:
        state.view.tab = static_cast<std::uint8_t>(action.index() % profile::profile_tab_count);
        state.view.full = false;
        break;
    case Action::BoardPick: state.view.board = static_cast<std::uint8_t>(action.value); break;
    case Action::BoardFull: state.view.full = !state.view.full; break;
    case Action::BoardRefresh: ++state.view.refresh; break;
    default: break;
    }
}

} // namespace

void choose_own_track(RaceChoice& choice, const OwnTrack& chosen) {
    choice.own_course = chosen;
    choice.site = chosen.site;
}

void open_own_tracks(RaceChoice& choice, std::span<const OwnTrack> own_tracks) {
    if (!takes_any_course(choice.mode)) choice.mode = Mode::Solo;
    // An empty list leaves the own course unset, and start() then refuses on this page unless a
    // group race is active.
    if (!choice.own_course && !own_tracks.empty()) choose_own_track(choice, own_tracks.front());
}

void apply_menu_action(MenuState& state, const Action& action, MenuEffects& effects) {
    if (apply_choice_action(state, action, effects)) return;
    if (apply_rule_action(state, action, effects)) return;
    apply_view_action(state, action);
}

} // namespace halvoria::menu
