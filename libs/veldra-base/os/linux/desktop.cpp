/*
 * Answers desktop questions from environment variables and helper programs: xdg-open for
 * addresses, zenity or kdialog for folders. Spellings and the error box have nothing to offer here
 * and give empty results.
 */
#include "veldra-base/os/desktop.hpp"

#include "veldra-base/environment.hpp"
#include "veldra-base/os/native.hpp"
#include "veldra-base/text.hpp"

namespace veldra::os {

Command native::browser_command(std::string address) {
    return {"xdg-open", {std::move(address)}};
}

std::optional<std::string> user_locale() {
    for (const std::string_view variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string value = env_text(variable).value_or("");
        // From "de_DE.UTF-8@euro", or from the list "de_DE:en".
        const std::string name = value.substr(0, value.find_first_of(".@:"));
        // "C" or "POSIX" ends the search, so later variables are not asked; an empty name moves on
        // to the next one.
        if (name == "C" || name == "POSIX") return std::nullopt;
        if (!name.empty()) return replace_all(name, "_", "-");
    }
    return std::nullopt;
}

std::vector<std::string> other_spellings(std::string_view) {
    // Names and paths are bytes here, written as they are.
    return {};
}

std::optional<bool> show_system_error_box(std::string_view, std::string_view) {
    // The desktops differ; the caller shows a box of its own toolkit.
    return std::nullopt;
}

IoResult<std::optional<std::filesystem::path>> pick_folder(std::string_view title) {
    const std::string title_option = "--title=" + std::string(title);
    // Joined to its option, a title that starts with a dash is still read as a title.
    const Command dialogs[] = {{"zenity", {"--file-selection", "--directory", title_option}},
                               {"kdialog", {title_option, "--getexistingdirectory"}}};
    IoError none_started;
    for (const Command& dialog : dialogs) {
        const auto answer = run_process(dialog);
        // Only a dialog that could not be run leads to the next; if both fail, the last error is
        // returned.
        if (!answer) {
            none_started = answer.error();
            continue;
        }
        const std::string_view folder = trim_end(answer->output, "\n");
        // A non-zero exit code counts as cancelled, so no second dialog follows the first.
        if (answer->exit_code != 0 || folder.empty()) return std::nullopt;
        return std::filesystem::path(folder);
    }
    return std::unexpected(none_started);
}

} // namespace veldra::os
