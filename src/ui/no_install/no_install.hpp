#pragma once

#include "base/prelude.hpp"
#include "veldra-base/files.hpp"
#include "veldra-casc/discovery.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/ui/text.hpp"
#include "veldra-render/models/install.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace halvoria {
struct Action;
struct UiActions;
} // namespace halvoria

// The screen that a player without a usable installation sees while the game loads: use a found installation, pick
// its folder, install one, or play without installing.
namespace halvoria::ui::no_install {

// The screen's nodes. The progress of playing without installing fills those that begin with "Cdn".
struct NoInstallPanel {};
struct CdnChoices {};
struct CdnBusy {};
struct CdnHeadline {};
struct CdnFill {};
struct CdnProgress {};
struct CdnStatus {};
struct PickNote {};

/// The page from which the player gets the game that holds the data.
inline constexpr std::string_view battle_net_download = "https://download.battle.net/";

/// Last lines of an open failure longer than this are cut, in characters.
inline constexpr std::size_t longest_failure_note = 160;

/// The folder dialog's answer: the folder, nothing when it was cancelled, or why no dialog could be shown.
using PickedFolder = IoResult<std::optional<Path>>;

/// What the screen keeps between frames.
struct ScreenState {
    /// Looked for once per process: empty until then, and then the folder that was found, if any.
    std::optional<std::optional<Path>> found{};
    std::optional<Task<PickedFolder>> picker{};
    /// Of this frame: the message under the folder option, and whether the data are to be opened again.
    std::optional<std::string> note{};
    bool reopen = false;
};

/// Opens a web page in the default browser without waiting; a failure is only logged.
void open_url(std::string_view address);

/// Checks a folder that the player offers, remembers it as the installation when it is one, and asks for the data to
/// be opened again; else says why not in `state.note`.
void use_wow_dir(const Path& folder, ScreenState& state);

/// Carries out the screen's own action; false when it was one of them, so that it leaves the queue.
bool install_actions(const Action& action, ScreenState& state);

/// The system's folder dialog, for a task.
PickedFolder pick_folder_task(const std::string& title);

/// Takes the folder dialog's answer: a folder is checked as `use_wow_dir` does, a system without a dialog is said in
/// `state.note` with the file where the folder can be written by hand.
void take_picked_folder(const PickedFolder& picked, ScreenState& state);

/// The line under the choices that says why the data did not open; empty for a first start.
std::string failure_note(std::string_view error);

/// The size of the download, for the play-without-installing option.
std::string size_text(std::optional<double> mib);

/// The per-user folder, as the player reads it.
std::string data_root_text();

/// Shows the choices while the data cannot be opened, and carries out the folder choices.
void no_install_screen(Commands commands, const render::InstallStatus& status,
                       Query<Entity, With<NoInstallPanel>> panels, Mut<UiActions> actions,
                       MessageWriter<render::ReopenInstall> reopen, Local<ScreenState> state,
                       Query<Text, With<PickNote>> notes);

} // namespace halvoria::ui::no_install
