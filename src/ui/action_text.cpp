// The text forms of all actions.
#include "base/action.hpp"

#include <fmt/format.h>

#include <array>
#include <string_view>

namespace halvoria {
namespace {

// One row of a form table. The count steers with_numbers alone; a kind whose payload is another
// action or a flag is formatted by its own case in to_string, so its count is not consulted there.
struct KindForm {
    std::string_view name;
    /// How many numbers an action of this kind carries.
    int numbers = 0;
};

// Each table is in the order of its enumeration.
// clang-format off
constexpr auto action_forms = std::to_array<KindForm>({
    {"Start"}, {"Quit"}, {"Feedback"}, {"CrashSend"}, {"CrashSkip"}, {"ChatOpen"}, {"HeroPrev"}, {"HeroNext"},
    {"SlotNext", 1}, {"InstallWow"}, {"PlayCdn"}, {"CancelCdn"}, {"Resume"}, {"GiveUp"}, {"Menu"}, {"Again"},
    {"Settings"}, {"CloseSettings"}, {"Adjust", 2}, {"SitePrev"}, {"SiteNext"}, {"Friends"}, {"CloseFriends"},
    {"Social"}, {"UseFoundWow"}, {"PickWowDir"}, {"RetryInstall"}, {"Rebind", 1}, {"ResetKeys"}, {"Editor"},
    {"EditorTest"}, {"EditorSave"}, {"EditorCopy"}, {"EditorPaste"}, {"EditorUndo"}, {"EditorBack"}, {"EditorDo"},
    {"EditTwitch"}, {"OpenMode", 1}, {"OpenOwn"}, {"MenuBack"}, {"HeroGrid"}, {"PickHero", 1}, {"SlotPicker", 1},
    {"PickAbility", 2}, {"ClosePicker"}, {"PickSite", 1}, {"PickOwn", 1}, {"OwnMode", 1}, {"ToggleGhost"},
    {"SetStrength", 1}, {"SetLimit", 1}, {"StepCheckpoint", 1}, {"OwnPage", 1}, {"NewCourse"}, {"OpenCommunity"},
    {"Community"}, {"AddBot"}, {"Choose", 2}, {"LobbyBracket", 1}, {"LobbyPick", 1}, {"RemoveBotAt", 1},
    {"BotStrength", 1}, {"DropViewer", 1}, {"BlockViewer", 1}, {"ToggleAttacks"}, {"ToggleWeather"}, {"SearchGame"},
    {"CancelSearch"}, {"BrowseLobbies"}, {"JoinLobby", 1}, {"TogglePublic"}, {"OpenProfile"}, {"OpenRankings"},
    {"OpenBoardOf"}, {"ProfileTab", 1}, {"BoardPick", 1}, {"BoardFull"}, {"BoardRefresh"}, {"ToggleWorldGhost"},
    {"Download"}, {"UpdateRestart"}, {"UpdateLater"}, {"NewsFold"}, {"NewsUnfold"}, {"PatchNotes"},
});
// Focus counts 1 although its argument prints as a word, because a count stands for arguments of
// whatever type.
constexpr auto social_forms = std::to_array<KindForm>({
    {"LogIn"}, {"LogOut"}, {"PlayAsGuest"}, {"SeatMenu", 1}, {"Mute", 1}, {"ReportPlayer", 1}, {"AddFriend"},
    {"Accept", 1}, {"Decline", 1}, {"Remove", 1}, {"Invite", 1}, {"CreateGroup"}, {"JoinGroup"}, {"LeaveGroup"},
    {"Kick", 1}, {"AcceptInvite", 1}, {"DeclineInvite", 1}, {"Focus", 1}, {"Bots", 1}, {"Ready"},
});
constexpr auto community_forms = std::to_array<KindForm>({
    {"Search"}, {"Sort", 1}, {"Site", 1}, {"Page", 1}, {"Open", 1}, {"Close"}, {"Play"}, {"Import"}, {"Like"},
    {"Report"}, {"Withdraw"}, {"Refresh"},
});
// TrapParam counts 2, a word and a number. Com keeps 0 because its argument is a whole community
// action, which to_string writes itself.
constexpr auto editor_forms = std::to_array<KindForm>({
    {"Tool", 1}, {"PieceStep", 1}, {"Tab", 1}, {"Tile", 1}, {"Undo"}, {"Redo"}, {"Grow", 1}, {"Delete"},
    {"Duplicate"}, {"Focus"}, {"FrameAll"}, {"Help"}, {"BrowserPage", 1}, {"Search"}, {"Turn", 1}, {"Lift", 1},
    {"Advanced"}, {"IntroDone"}, {"TrapStep", 1}, {"TrapRemove"}, {"TrapParam", 2}, {"SectionToggle"},
    {"SectionName"}, {"Levels"}, {"LevelNew"}, {"LevelLoad", 1}, {"LevelPlay", 2}, {"LevelDelete", 1}, {"Rename"},
    {"ProblemNext"}, {"Snap"}, {"TestHere"}, {"PlayRivals"}, {"NodeShift", 1}, {"Deselect"}, {"Leave"},
    {"Confirm", 1}, {"LibView", 1}, {"LibEra", 1}, {"Favorite"}, {"Share"}, {"ShareCopy"}, {"SharePaste"},
    {"ShareImport"}, {"Community"}, {"Com"}, {"Publish"},
});
// clang-format on

static_assert(action_forms.size() == std::to_underlying(Action::PatchNotes) + 1);
// These checks compare sizes, not order: a kind inserted in mid-enumeration without its row stops
// the build, but two swapped rows would compile and print each other's names. A kind added at the
// end has to be named here in place of the old last one.
static_assert(social_forms.size() == std::to_underlying(SocialAction::Ready) + 1);
static_assert(community_forms.size() == std::to_underlying(CommunityAction::Refresh) + 1);
static_assert(editor_forms.size() == std::to_underlying(EditorAction::Publish) + 1);

// The word tables below are indexed by a number from the action, so their order is part of the
// meaning: tool 1 prints as Tool(Select), and moving an entry changes the text of existing values.
constexpr std::array social_fields{"Name", "Code", "Guest"};
constexpr std::array tools{"Place", "Select", "Point"};
constexpr std::array tabs{"Crates", "Beams", "Decks", "All", "Traps", "Special"};
constexpr std::array trap_fields{"Period", "Phase", "Reach", "Turn", "Span", "Length"};
constexpr std::array confirm_choices{"Save", "Discard", "Cancel"};

// Arguments beyond the form's count are dropped, so callers can pass their value without asking
// whether the kind uses it: with 3 and 1, Adjust gives "Adjust(3, 1)", SlotNext "SlotNext(3)" and
// Quit just "Quit". The first argument is a template so that a word can stand where a number
// usually does.
std::string with_numbers(const KindForm& form, auto first, int second = 0) {
    if (form.numbers == 0) return std::string(form.name);
    if (form.numbers == 1) return fmt::format("{}({})", form.name, first);
    return fmt::format("{}({}, {})", form.name, first, second);
}

} // namespace

// The kind is used as an index without a bounds check, here and in the overloads below, so it must
// be a real enumerator. Page with value 2 gives "Page(2)", while Search ignores the value.
std::string to_string(const CommunityAction& action) {
    return with_numbers(community_forms[std::to_underlying(action.kind)], action.value);
}

std::string to_string(const SocialAction& action) {
    const KindForm& form = social_forms[std::to_underlying(action.kind)];
    // The field's enumerator picks the word, so its values must follow the order of social_fields:
    // the second one prints as Focus(Code).
    if (action.kind == SocialAction::Focus) return with_numbers(form, social_fields[std::to_underlying(action.field)]);
    // Brace initialisation compiles only where the step converts to int without narrowing.
    if (action.kind == SocialAction::Bots) return with_numbers(form, int{action.step});
    // The remaining kinds are about an id or about nothing; the form's count of 0 keeps the id out
    // of texts such as "Ready".
    return with_numbers(form, action.id);
}

std::string to_string(const EditorAction& action) {
    const KindForm& form = editor_forms[std::to_underlying(action.kind)];
    // Computed for every kind but used only for those that look up a word. A negative value wraps
    // to a huge index, which at() answers with std::out_of_range instead of reading outside the
    // table.
    const auto index = static_cast<std::size_t>(action.value);
    switch (action.kind) {
    case EditorAction::Tool: return with_numbers(form, tools.at(index));
    case EditorAction::Tab: return with_numbers(form, tabs.at(index));
    // The value names the parameter and the second number is its setting: 2 and 5 give
    // "TrapParam(Reach, 5)".
    case EditorAction::TrapParam: return with_numbers(form, trap_fields.at(index), action.second);
    case EditorAction::Confirm: return with_numbers(form, confirm_choices.at(index));
    // The second number is a flag here and prints as a word: 3 and 1 give "LevelPlay(3, true)".
    case EditorAction::LevelPlay: return fmt::format("{}({}, {})", form.name, action.value, action.second != 0);
    // Wraps the community action's own text, such as "Com(Page(2))".
    case EditorAction::Com: return fmt::format("{}({})", form.name, to_string(action.community));
    default: return with_numbers(form, action.value);
    }
}

// Forms nest as deep as the actions do: an editor command that carries a community action comes
// out as "EditorDo(Com(Page(2)))".
std::string to_string(const Action& action) {
    const KindForm& form = action_forms[std::to_underlying(action.kind)];
    switch (action.kind) {
    // These three kinds have a count of 0 in the table, so with_numbers would lose their payload.
    // A new kind that carries another action needs its own case here too.
    case Action::Social: return fmt::format("{}({})", form.name, to_string(action.social));
    case Action::EditorDo: return fmt::format("{}({})", form.name, to_string(action.editor));
    case Action::Community: return fmt::format("{}({})", form.name, to_string(action.community));
    default: return with_numbers(form, action.value, action.second);
    }
}

} // namespace halvoria
