/*
 * Builds the title menu under one root entity and, when something shown has changed, clears it and
 * builds it anew instead of patching single nodes. On each run main_menu condenses its sources
 * into a MenuSignature and compares it with the one kept from the last build; only a difference
 * leads on to build_menu, which adds the top bar, the page and then the picker. Signature and
 * builders therefore belong together: a value that must show at once has to enter the signature or
 * be updated by another system. Values outside it, such as the profile, are read again at the next
 * rebuild.
 */
#include "menu/main_menu.hpp"
#include "update/update.hpp"

#include "base/i18n.hpp"
#include "base/online.hpp"
#include "base/profile.hpp"
#include "base/title_clips.hpp"
#include "course/own_tracks.hpp"
#include "menu/community/community_panel.hpp"
#include "menu/community/menu_community.hpp"
#include "menu/film_panel.hpp"
#include "menu/lobby/lobby_browse.hpp"
#include "menu/lobby/lobby_browser.hpp"
#include "menu/mode_cards.hpp"
#include "menu/own_tracks_page.hpp"
#include "menu/pickers/hero_picker.hpp"
#include "menu/pickers/news_picker.hpp"
#include "menu/pickers/picker_window.hpp"
#include "menu/pickers/ratings_card.hpp"
#include "menu/pickers/slot_picker.hpp"
#include "menu/profile/profile_panel.hpp"
#include "menu/profile/profile_screen.hpp"
#include "menu/profile_view.hpp"
#include "menu/setup_labels.hpp"
#include "menu/setup_screen.hpp"
#include "race/boards.hpp"
#include "shell/scene.hpp"
#include "showcase/hero_studio.hpp"
#include "ui/marks.hpp"
#include "veldra-base/calendar.hpp"
#include "veldra-base/clock.hpp"
#include "veldra-base/enum_names.hpp"
#include "veldra-base/records/json.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace halvoria::menu {
namespace {

constexpr float grid_width = 1052;
constexpr float right_column_width = 400;
constexpr Vec2 logo_size{330.0f, 45.00983f};
/// Pixels that a notice in the top bar keeps from the bar's titles and buttons.
constexpr float notice_clearance = 16;

// Packs four yes-or-no answers into one byte each, so a change in one shows whatever the others
// hold. Wettkampf with attacks on, outside a group and without an own course, gives 1 + 256 = 257;
// following a group adds 65536.
std::uint32_t flags_word(const SignatureInputs& in) {
    // A fixed 0 keeps changes of settings or group from rebuilding the mode page.
    if (in.page == MenuScreen::Modes) return 0;
    const Mode mode = in.choice.mode;
    // Wochenturm counts as having attacks whatever the setting says; the setting matters in
    // Wettkampf alone.
    const bool attacks = mode == Mode::Wochenturm || (mode == Mode::Wettkampf && in.settings.attacks);
    const bool lobby = mode == Mode::Wettkampf || in_group(in.online);
    const bool follower = follows_group(in.online);
    const bool own = in.choice.own_course.has_value();
    return std::uint32_t{attacks} | std::uint32_t{lobby} << 8 | std::uint32_t{follower} << 16 |
           std::uint32_t{own} << 24;
}

// Without an online state both picker values stay 0. Otherwise picker_first takes the number of
// listings and the filter, and picker_second a running hash of the selection, the listings and the
// connection.
void lobby_values(const SignatureInputs& in, MenuSignature& signature) {
    if (!in.online) return;
    const online::Online& online = *in.online;
    const std::uint32_t filter = in.browse && in.browse->bracket ? *in.browse->bracket : 0;
    // No filter counts as 0. Three lobbies under bracket 4 give 8 * 3 + 4 = 28.
    signature.picker_first = 8 * online.lobbies.size() + filter;
    std::uint32_t hash = 0;
    if (in.browse && in.browse->selected) {
        // Starting from 7 tells an empty selected string from no selection, which leaves the hash
        // at 0.
        hash = 7;
        for (const unsigned char byte : *in.browse->selected)
            hash = hash * 31 + byte;
    }
    // The browser shows every field of every listing, so any change builds it anew.
    for (const auto& lobby : online.lobbies) {
        // One string per listing lets a single byte loop take in texts, numbers and the JSON info
        // alike. The hash runs on from listing to listing, so their order counts too. A field
        // newly shown in the browser has to be added here or to the sum below.
        const std::string listing = fmt::format("{} {} {} {} {} {} {} {}", lobby.code, lobby.leader.name,
                                                lobby.listing.title, lobby.listing.mode, lobby.listing.bracket,
                                                lobby.listing.bots, write_json(lobby.listing.info), lobby.rating);
        for (const unsigned char byte : listing)
            hash = hash * 31 + byte;
        // Mixes in the remaining numbers: 2 players, 4 free and playing set add 2 + 28 + 49 = 79.
        hash = hash * 131 + lobby.players + 7 * lobby.free + 49 * std::uint32_t{lobby.playing};
    }
    // Flips the lowest bit after all mixing, so with unchanged listings a change of connection is
    // certain to change the value.
    if (online.connected()) hash ^= 1;
    signature.picker_second = hash;
}

// Gives each part its own decimal or binary place. Tab 2, board 3 and full set make 2031; a
// board_count of 5, connected and with `me` present, makes 20 + 2 + 1 = 23. A missing view or
// online state leaves its value at 0.
void profile_values(const SignatureInputs& in, MenuSignature& signature) {
    if (in.view) signature.picker_first = 1000u * in.view->tab + 10u * in.view->board + std::uint64_t{in.view->full};
    if (in.online)
        signature.picker_second = 4 * in.online->board_count + 2 * std::uint32_t{in.online->connected()} +
                                  std::uint32_t{in.online->me.has_value()};
}

std::string page_title(const MenuParams& menu) {
    return menu.page == MenuScreen::Own ? translate("setup-own-title") : mode_name(menu.choice.mode);
}

// Lays out a left part, a growing gap and the buttons in one row. The mode page gets the logo and
// claim on the left; the other pages get a back button and a trail that ends in their title.
void top_bar(UiBuilder root, const MenuParams& menu) {
    const UiBuilder bar =
        root.row({.width = 100_pct, .align = Align::Center, .justify = Justify::SpaceBetween, .pick = Pick::Ignore});
    const UiBuilder left = bar.row({.align = Align::Center, .gap = 18, .pick = Pick::Ignore});
    if (menu.page == MenuScreen::Modes) {
        left.image(menu.logo, {.width = logo_size.x, .height = logo_size.y, .shrink = 0, .pick = Pick::Ignore});
        left.text(translate("menu-claim"), body_text(17, palette::key_text));
    } else {
        button(left, "\u2039  " + translate("menu-back"), Action::MenuBack, {.width = 130, .height = 40});
        const UiBuilder crumbs = left.row({.align = Align::Center, .gap = 8, .pick = Pick::Ignore});
        crumbs.text(to_upper(translate("menu-play")), label_text(12, palette::grey_blue));
        crumbs.text("/", label_text(12, palette::grey_blue));
        crumbs.text(to_upper(page_title(menu)), label_text(12));
    }

    // Takes the width that the two sides leave over, and with min_width 0 may shrink to nothing.
    // The NoticeRoom tag marks this stretch as the room for a notice.
    bar.node({.min_width = 0, .grow = 1, .margin = {0, notice_clearance, 0, notice_clearance}, .pick = Pick::Ignore})
        .with(NoticeRoom{});

    const UiBuilder right = bar.row({.align = Align::Center, .gap = 10, .pick = Pick::Ignore});
    if (menu.greeting)
        right.text(translate("menu-welcome", {{"name", *menu.greeting}}), body_text(15, palette::key_text),
                   {.margin = edge::right(8)});
    const UiBuilder chip = right.node({.padding = {3, 10}, .radius = 4, .fill = palette::cyan, .pick = Pick::Ignore});
    TextStyle beta = display_text(16, palette::ink);
    beta.shadow = TextShadow{};
    chip.text("VAVO", beta);
    button(right, translate("menu-feedback-beta"), Action::Feedback, {.width = 170, .height = 40});
    button(right, translate("menu-rankings"), Action::OpenRankings, {.width = 150, .height = 40});
    button(right, translate("menu-friends"), Action::Friends, {.width = 120, .height = 40});
    button(right, translate("menu-settings"), Action::Settings, {.width = 160, .height = 40});
    button(right, translate("menu-quit"), Action::Quit, {.width = 110, .height = 40});
}

void mode_page(UiBuilder root, const MenuParams& menu) {
    const UiBuilder page = root.row({.width = 100_pct,
                                     .grow = 1,
                                     .align = Align::End,
                                     .justify = Justify::SpaceBetween,
                                     .gap = 30,
                                     .pick = Pick::Ignore});
    const UiBuilder left = page.column({.gap = 16, .pick = Pick::Ignore});
    const UiBuilder header = left.column({.gap = 4, .pick = Pick::Ignore});
    caption(header, translate("menu-play"));
    header.text(translate("menu-choose-mode"), display_text(38));

    const UiBuilder grid = left.row({.width = grid_width, .wrap = true, .gap = {16, 16}, .pick = Pick::Ignore});
    const auto cards = mode_cards({.profile = menu.profile,
                                   .rival_count = menu.settings.rival_count,
                                   .own_tracks = menu.own_tracks.size(),
                                   .week = menu.week});
    // Cards are numbered from 1, as the key hint below counts them, so index 0 becomes card 1.
    for (std::size_t index = 0; index < cards.size(); ++index)
        spawn_mode_card(grid, cards[index], index + 1);

    const UiBuilder hints = left.row({.align = Align::Center, .gap = 8, .pick = Pick::Ignore});
    key_cap(hints, "1\u20136", translate("menu-dpad"));
    hints.text(translate("menu-hint-choose-mode"), body_text(14, palette::grey_blue));
    key_cap(hints, "Enter", "{A}");
    // Names the chosen mode. Choosing another one changes mode_and_page in the signature, which
    // rebuilds this text along with the menu.
    hints.text(translate("menu-hint-go-on", {{"mode", mode_name(menu.choice.mode)}}), body_text(14, palette::grey_blue))
        .with(GoOnHint{});

    // With shrink 0 this column keeps its 400 pixels when the row runs short, so the left side has
    // to give way.
    const UiBuilder right = page.column({.width = right_column_width, .shrink = 0, .gap = 10, .pick = Pick::Ignore});
    right.with(CornerCards{});
    film_panel(right, menu.film);
    spawn_ratings_card(right, menu.profile);
    profile::profile_panel(right, menu.profile, unix_seconds());
}

void community_picker(UiBuilder root, const MenuParams& menu) {
    const UiBuilder window = spawn_picker_window(root, translate("setup-community"), community::community_window_width);
    community::community_panel(window, menu);
}

/// The picker over the page, built last so that it lies on top.
void picker(UiBuilder root, const MenuParams& menu) {
    // A picker whose data is absent is not built, and the page stays as it is: the slot picker
    // needs both the ability list and the spells, the lobby browser its browse state. These
    // pointers are dereferenced here, so the checks must stay ahead of the calls.
    switch (menu.picker.kind) {
    case MenuPicker::Hero: spawn_hero_picker(root, menu.hero_studio); break;
    case MenuPicker::Slot:
        if (menu.book && menu.spells) spawn_slot_picker(root, *menu.book, *menu.spells, menu.picker.slot);
        break;
    case MenuPicker::Community: community_picker(root, menu); break;
    case MenuPicker::Profile: profile::profile_screen(root, menu); break;
    case MenuPicker::Badges: spawn_badge_sheet(root); break;
    case MenuPicker::PatchNotes: spawn_patch_notes_picker(root, menu.release_notes); break;
    case MenuPicker::News: spawn_news_picker(root, menu.release_notes); break;
    case MenuPicker::Lobbies:
        if (menu.browse) lobby::lobby_browser(root, menu.online, *menu.browse);
        break;
    case MenuPicker::None: break;
    }
}

} // namespace

// Derives the text key from the enumerator's own name, so Mode::Wochenturm looks up
// "mode-wochenturm". Renaming or adding a mode therefore calls for a matching key in the texts.
std::string mode_name(Mode mode) {
    return translate(fmt::format("mode-{}", ascii_lower(enum_name(mode))));
}

namespace {

// Counts only handles that are set, and 0 without a studio. The number grows as pictures arrive,
// which rebuilds an open hero picker through the signature.
std::size_t portrait_count(const HeroStudio* studio) {
    if (!studio) return 0;
    return static_cast<std::size_t>(
        std::ranges::count_if(studio->pictures, [](const Handle<Image>& picture) { return bool(picture); }));
}

} // namespace

// Takes in what the open page and picker depend on and leaves the rest at 0, so that changes
// elsewhere cost no rebuild; the slot, for one, counts only while the slot picker is open. It is
// computed on each run of main_menu that finds its root, not just at rebuilds, so work added here
// recurs.
MenuSignature menu_signature(const SignatureInputs& in) {
    MenuSignature signature{.root = in.root,
                            .flags = flags_word(in),
                            .picker = in.picker.kind,
                            .slot = in.picker.kind == MenuPicker::Slot ? in.picker.slot : std::uint8_t{0},
                            .page = in.page,
                            .language = in.language,
                            .greeting = in.greeting};
    // The mode fills the low part, and the own-tracks page adds 8 times its list page: mode 3 on
    // list page 2 gives 3 + 16 = 19. The two stay apart as long as mode values are below 8.
    signature.mode_and_page = static_cast<std::uint64_t>(in.choice.mode);
    if (in.page == MenuScreen::Own) {
        signature.own_count = in.own_tracks.size();
        if (in.choice.own_course) {
            // The list page counts only while the chosen course is still among the tracks, matched
            // by path; otherwise the value stays the bare mode. The break adds it once even if a
            // path occurs twice.
            for (const auto& track : in.own_tracks) {
                if (track.path != in.choice.own_course->path) continue;
                signature.mode_and_page += 8 * own_track_page(in.choice, in.own_tracks);
                break;
            }
        }
    }
    // The two picker values mean something different for each picker. The picker's kind is
    // compared along with them, so equal numbers from two pickers do not pass for the same state.
    switch (in.picker.kind) {
    case MenuPicker::Lobbies: lobby_values(in, signature); break;
    case MenuPicker::Profile: profile_values(in, signature); break;
    case MenuPicker::Community: signature.picker_first = in.community_changes; break;
    case MenuPicker::Hero: signature.picker_first = in.portraits; break;
    default: break;
    }
    return signature;
}

// Only adds nodes, so the root has to be empty beforehand. Setup and Own share one screen, told
// apart by the last argument.
void build_menu(UiBuilder root, const MenuParams& menu) {
    top_bar(root, menu);
    switch (menu.page) {
    case MenuScreen::Modes: mode_page(root, menu); break;
    case MenuScreen::Setup: setup_screen(root, menu, false); break;
    case MenuScreen::Own: setup_screen(root, menu, true); break;
    }
    picker(root, menu);
}

void main_menu(Query<Entity, With<MenuRoot>> roots, MenuSources in, const course::OwnTrackFiles& own_track_files,
               Commands commands, Local<std::optional<MenuSignature>> built) {
    // With no root or several, nothing is built and the kept signature stays. A new root differs
    // by its entity, so it is filled even if all else is unchanged.
    if (roots.count() != 1) return;
    const Entity root = roots.entities().front();
    const std::vector<course::OwnTrack>& own_tracks = own_track_files.tracks;
    const MenuSignature signature = menu_signature({.root = root,
                                                    .page = in.page,
                                                    .picker = in.picker,
                                                    .choice = in.choice,
                                                    .settings = in.settings,
                                                    .online = in.online,
                                                    .own_tracks = own_tracks,
                                                    .view = in.view,
                                                    .browse = in.browse,
                                                    .community_changes = in.community ? in.community->changes : 0,
                                                    .language = language_changes(),
                                                    .portraits = portrait_count(in.studio),
                                                    .greeting = in.greeting ? in.greeting->name : std::nullopt});
    // The kept value is empty on the first run, and an empty optional never equals a signature, so
    // the first build goes ahead.
    if (*built == signature) return;
    *built = signature;

    // Without clearing first, each rebuild would add a second menu beside the old one.
    const UiBuilder menu_root = UiBuilder(commands, root).clear();
    // MenuParams only views this list through a span, so the vector has to live until build_menu
    // returns.
    const std::vector<halvoria::profile::ListedBoard> boards = halvoria::profile::board_list();
    // Absent sources become empty handles or spans here, and release notes are passed on only from
    // a handover of kind Fresh. The greeting comes from the signature, so the name shown is the
    // name compared.
    build_menu(menu_root, {.page = in.page,
                           .picker = in.picker,
                           .profile = in.profile,
                           .choice = in.choice,
                           .settings = in.settings,
                           .own_tracks = own_tracks,
                           .week = week_number(unix_seconds()),
                           .online = in.online,
                           .film = in.film,
                           .view = in.view,
                           .boards = boards,
                           .browse = in.browse,
                           .community = in.community,
                           .images = in.images,
                           .pad = in.pad,
                           .book = in.book,
                           .spells = in.spells,
                           .hero_studio = in.studio,
                           .studio = in.studio ? in.studio->target : Handle<Image>{},
                           .logo = in.logo ? in.logo->image : Handle<Image>{},
                           .release_notes = in.handover && in.handover->kind == update::UpdateHandover::Kind::Fresh
                                                ? std::span<const std::string>(in.handover->notes)
                                                : std::span<const std::string>{},
                           .greeting = signature.greeting});
}

} // namespace halvoria::menu
