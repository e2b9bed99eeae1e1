#pragma once

#include "base/editor_action.hpp"
#include "base/prelude.hpp"
#include "base/social_action.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace veldra {
class Commands;
}

namespace halvoria {

/// A command that the player gives through the interface, and the component of the button that raises it.
///
///     button(row, label, Action::Start);      button(row, label, {Action::PickHero, hero});
///     tile.with(Action(SocialAction::Ready));     // as a component, always a whole `Action`
///     switch (action.kind) { case Action::PickHero: choice.hero = action.index(); ... }
struct Action {
    /// The comment on a kind says what its `value` and `second` are.
    enum class Kind : std::uint8_t {
        Start,
        Quit,
        Feedback,
        CrashSend,
        CrashSkip,
        ChatOpen,
        HeroPrev,
        HeroNext,
        /// A loadout slot.
        SlotNext,
        InstallWow,
        PlayCdn,
        CancelCdn,
        Resume,
        GiveUp,
        Menu,
        Again,
        Settings,
        CloseSettings,
        /// A settings row and a step.
        Adjust,
        SitePrev,
        SiteNext,
        Friends,
        CloseFriends,
        /// See `social`.
        Social,
        UseFoundWow,
        PickWowDir,
        RetryInstall,
        /// A key binding.
        Rebind,
        ResetKeys,
        Editor,
        EditorTest,
        EditorSave,
        EditorCopy,
        EditorPaste,
        EditorUndo,
        EditorBack,
        /// See `editor`.
        EditorDo,
        EditTwitch,
        /// A mode card.
        OpenMode,
        OpenOwn,
        MenuBack,
        HeroGrid,
        /// A hero.
        PickHero,
        /// A loadout slot.
        SlotPicker,
        /// A loadout slot and an ability.
        PickAbility,
        ClosePicker,
        /// A site.
        PickSite,
        /// A row of the own courses.
        PickOwn,
        /// Which of an own course's two modes.
        OwnMode,
        ToggleGhost,
        /// A bot strength.
        SetStrength,
        /// An index into the time limits.
        SetLimit,
        /// A step.
        StepCheckpoint,
        /// A step.
        OwnPage,
        NewCourse,
        OpenCommunity,
        /// See `community`.
        Community,
        AddBot,
        /// A settings row and an option.
        Choose,
        /// A bracket; 0 for none.
        LobbyBracket,
        /// A row of the lobbies.
        LobbyPick,
        /// A bot.
        RemoveBotAt,
        /// A bot.
        BotStrength,
        /// A row of the viewers.
        DropViewer,
        /// A row of the viewers.
        BlockViewer,
        ToggleAttacks,
        ToggleWeather,
        SearchGame,
        CancelSearch,
        BrowseLobbies,
        /// A row of the lobbies.
        JoinLobby,
        TogglePublic,
        OpenProfile,
        OpenRankings,
        OpenBoardOf,
        /// A tab.
        ProfileTab,
        /// A board.
        BoardPick,
        BoardFull,
        BoardRefresh,
        ToggleWorldGhost,
        Download,
        UpdateRestart,
        UpdateLater,
        NewsFold,
        NewsUnfold,
        PatchNotes,
    };
    using enum Kind;

    constexpr Action(Kind of) : kind(of) {}
    constexpr Action(Kind of, auto first) : kind(of), value(static_cast<int>(first)) {}
    constexpr Action(Kind of, auto first, auto then)
        : kind(of), value(static_cast<int>(first)), second(static_cast<int>(then)) {}

    constexpr Action(SocialAction command) : kind(Social), social(command) {}
    constexpr Action(SocialAction::Kind command) : Action(SocialAction(command)) {}
    constexpr Action(EditorAction command) : kind(EditorDo), editor(command) {}
    constexpr Action(EditorAction::Kind command) : Action(EditorAction(command)) {}
    constexpr Action(CommunityAction command) : kind(Community), community(command) {}
    constexpr Action(CommunityAction::Kind command) : Action(CommunityAction(command)) {}

    /// `value`, where it is a place in a list.
    constexpr std::size_t index() const { return static_cast<std::size_t>(value); }

    Kind kind;
    int value = 0;
    int second = 0;
    SocialAction social{};
    EditorAction editor{};
    CommunityAction community{};

    constexpr bool operator==(const Action&) const = default;
};

/// For logs: "Adjust(2, -1)", "Social(Kick(42))".
std::string to_string(const Action& action);

/// The same, where `debug_text` writes an action inside another value.
inline std::string debug_form(const Action& action) {
    return to_string(action);
}

/// Resource: the actions raised and not yet carried out, oldest first. The dispatcher of each phase takes all that
/// is left; other screens look at the list, or take out their own, before it runs.
struct UiActions {
    std::vector<Action> list;

    /// Without the log line and the sound of `push_action`.
    void push(Action action) { list.push_back(action); }
    std::vector<Action> take() { return std::exchange(list, {}); }
    bool contains(Action action) const;
};

/// Raises an action as a click does: logs it, queues it and plays its sound.
void push_action(const Action& action, UiActions& actions, Commands commands);

/// The interface's sounds, by sound kit.
enum class UiSound : std::uint32_t { Open = 850, Close = 851, Click = 852, Step = 1115 };

void play_ui_sound(Commands commands, UiSound sound);

} // namespace halvoria
