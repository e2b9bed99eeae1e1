#pragma once

#include "base/i18n.hpp"
#include "base/prelude.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/os/file.hpp"

#include <memory>
#include <string>
#include <string_view>

// The crash report: what a crash leaves in the logs folder for the next start to offer.
namespace halvoria::crashreport {

/// Of the log file, at most this many of the last lines go into a report.
inline constexpr std::size_t report_log_lines = 400;
/// Characters (not bytes) of a report; the feedback endpoint takes no more.
inline constexpr std::size_t report_most_chars = 58'000;

/// "crash-report.txt" in the logs folder.
Path crash_report_path();

/// Moves the report aside as "crash-report.old.txt" beside it, so that it is not offered again. Nothing when there is
/// none.
void rotate_crash_report(const Path& report = crash_report_path());

/// What a report is made of, before its names are removed.
struct CrashFacts {
    /// "panicked at file:line:column:", then the message on the lines below.
    std::string description;
    std::string backtrace;
    /// The whole log file.
    std::string log;
    /// The system's name for itself (`os::system_name`): "Windows_NT", "Linux".
    std::string system_kind = "Windows_NT";
    /// The value of `OS`, which Windows sets.
    std::string system;
};

/// "panicked at src/race.cpp:10:5:" and the message below it; without a place, "panicked:".
std::string panic_description(std::string_view place, std::string_view message);

/// The last `report_log_lines` lines of `log`, joined with line feeds.
std::string last_log_lines(std::string_view log);

/// The report's text: header, panic, backtrace and the log's end, with the player's folders, account and tags
/// removed, cut to `report_most_chars`.
std::string compose_crash_report(const CrashFacts& facts);

/// Replaces the values of the folder and user variables and every player tag ("Name#1234") in `text`.
std::string anonymise(std::string text);

/// The two paragraphs of the message box, in that language alone.
struct CrashDialogText {
    Language language;
    std::string text;
};

CrashDialogText crash_dialog_text(Language language);

/// From now on a fatal error, an uncaught exception or a fault of any thread writes the report into `logs_folder`,
/// tells the player in a message box (not in a hidden run), and ends the process with status 101. `log` is this run's
/// log file, open: the crash is appended to it and the report carries its end, under whatever name another start of
/// the game has given it meanwhile.
void install_crash_hook(std::shared_ptr<veldra::os::File> log, const Path& logs_folder);

} // namespace halvoria::crashreport
