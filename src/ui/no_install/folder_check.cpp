/*
 * Carries out the folder choices of the screen for a missing installation. A folder reaches
 * use_wow_dir either directly, as the one already found, or through the dialog task whose answer
 * take_picked_folder receives. The outcome is left in ScreenState: a note for the player, or the
 * wish to open the data again.
 */
#include "base/action.hpp"
#include "base/folders.hpp"
#include "base/i18n.hpp"
#include "ui/no_install/no_install.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/os/desktop.hpp"

namespace halvoria::ui::no_install {
namespace {

constexpr Logger logger{"halvoria::ui::no_install"};

// Fixed names for the log, whatever language the player reads; problem_text has the translated
// counterpart.
std::string problem_name(const casc::InstallProblem& problem) {
    switch (problem.kind) {
    case casc::InstallProblem::Kind::NotWow: return "NotWow";
    case casc::InstallProblem::Kind::OtherFlavor: return fmt::format("OtherFlavor(\"{}\")", problem.flavor);
    // Breaks to the return below, so the function also ends in a value if the kind matches no
    // case.
    case casc::InstallProblem::Kind::NoRetail: break;
    }
    return "NoRetail";
}

std::string problem_text(const casc::InstallProblem& problem, const Path& folder) {
    switch (problem.kind) {
    case casc::InstallProblem::Kind::NotWow:
        return translate("install-not-wow", {{"dir", std::string_view(path_text(folder))}});
    case casc::InstallProblem::Kind::OtherFlavor:
        return translate("install-not-retail", {{"flavor", std::string_view(problem.flavor)}});
    case casc::InstallProblem::Kind::NoRetail: break;
    }
    return translate("install-no-retail");
}

} // namespace

void open_url(std::string_view address) {
    if (const auto opened = os::open_url(address); !opened)
        logger.warn("opening {}: {}", address, opened.error().message());
}

void use_wow_dir(const Path& folder, ScreenState& state) {
    const casc::InstallCheck checked = casc::check_install_dir(folder);
    if (!checked) {
        logger.info("WoW folder refused: {} ({})", path_text(folder), problem_name(checked.error()));
        state.note = problem_text(checked.error(), folder);
        return;
    }
    // What the check returned is stored, not the folder as offered. If storing fails, reopen stays
    // unset and the player reads the reason.
    if (const auto remembered = casc::remember_wow_dir(product_folder, *checked); !remembered) {
        state.note = translate("install-not-remembered", {{"error", std::string_view(remembered.error().message())}});
        return;
    }
    logger.info("WoW folder chosen: {}", path_text(*checked));
    state.reopen = true;
}

bool install_actions(const Action& action, ScreenState& state) {
    switch (action.kind) {
    case Action::InstallWow: open_url(battle_net_download); return false;
    case Action::UseFoundWow:
        // Both levels have to hold a value, searched and found; otherwise the action does nothing.
        if (state.found && *state.found) use_wow_dir(**state.found, state);
        return false;
    case Action::PickWowDir:
        // While a task is held, a second press opens no second dialog. The title is translated
        // before the task starts and travels with it as a copy.
        if (!state.picker)
            state.picker =
                spawn_blocking([title = translate("install-pick-title")] { return pick_folder_task(title); });
        return false;
    case Action::RetryInstall:
        // The player may just have installed the game: look for it anew, and open what is configured again.
        state.found.reset();
        state.reopen = true;
        return false;
    // Actions of other screens stay in the queue.
    default: return true;
    }
}

PickedFolder pick_folder_task(const std::string& title) {
    return os::pick_folder(title);
}

void take_picked_folder(const PickedFolder& picked, ScreenState& state) {
    if (!picked) {
        logger.warn("no folder dialog: {}", picked.error().message());
        // Names the settings file in the note, so that the player can still enter the folder
        // without a dialog.
        const Path file = casc::data_root(product_folder) / casc::settings_file_name;
        state.note = translate("install-no-dialog", {{"file", std::string_view(path_text(file))}});
        return;
    }
    // A cancelled dialog leaves both the note and reopen as they were.
    if (*picked) use_wow_dir(**picked, state);
}

} // namespace halvoria::ui::no_install
