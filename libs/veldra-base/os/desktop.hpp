#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veldra-base/io_error.hpp"

namespace veldra::os {

/// The folder `name` below `LOCALAPPDATA`, else `XDG_DATA_HOME`, else "`HOME`/.local/share", else the working folder.
/// A variable that is empty or names a relative folder is passed over. Does not create it.
std::filesystem::path user_data_dir(std::string_view name);

/// The language of the user's interface as a tag such as "de-DE".
std::optional<std::string> user_locale();

/// The other forms, beside UTF-8, in which programs on this system may write `text`, a name or a path in UTF-8: on
/// Windows those of the ANSI and the console code page (where these lack a character, a near one or "?"), and for a
/// path that exists its short 8.3 form. Only forms that differ from `text`; none elsewhere.
std::vector<std::string> other_spellings(std::string_view text);

/// Opens an "http://" or "https://" address in the default browser, without waiting. Anything else is refused,
/// because the system's handler would just as readily run a program.
IoResult<> open_url(std::string_view address);

/// Shows the system's own error box (an error icon, one button, no owner window) and waits until it is closed.
/// Nothing where the system has no box of its own to offer; false when it could not be shown.
std::optional<bool> show_system_error_box(std::string_view caption, std::string_view text);

/// Shows the system's folder dialog and blocks until it closes: the folder chosen, or nothing when it was cancelled.
/// An error when the system has no folder dialog that could be shown, which the player would otherwise take for a
/// button that does nothing.
IoResult<std::optional<std::filesystem::path>> pick_folder(std::string_view title);

} // namespace veldra::os
