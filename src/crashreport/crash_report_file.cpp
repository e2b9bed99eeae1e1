#include "crashreport/crash_report_file.hpp"

#include "base/build_info.hpp"
#include "base/folders.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/fatal.hpp"
#include "veldra-base/os/desktop.hpp"
#include "veldra-base/os/system_info.hpp"
#include "veldra-base/text.hpp"
#include "veldra-engine/window/message_box.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace halvoria::crashreport {
namespace {

constexpr std::string_view product_text = "Halvoria Vavo";
constexpr std::string_view version = "1.0.0";
/// A crash ends the game as a panic of a system does.
constexpr int crash_status = 101;

/// Folder variables, the enclosing folders first, so that a path below the home folder reads %HOME%/... and
/// not %XDG_DATA_HOME%.
constexpr std::array folder_variables{"USERPROFILE", "LOCALAPPDATA", "APPDATA", "HOME", "XDG_DATA_HOME"};
constexpr std::array user_variables{"USERNAME", "USER"};
/// Shorter values would match ordinary words and paths.
constexpr std::size_t shortest_folder = 4;
constexpr std::size_t shortest_user = 3;
constexpr std::size_t fewest_tag_digits = 3;
constexpr std::size_t most_tag_digits = 6;

constexpr std::string_view report_file_name = "crash-report.txt";
/// What Windows calls itself.
constexpr std::string_view windows_kind = "Windows_NT";

Path logs_folder() {
    return data_folder() / "logs";
}

std::string replace_variable(std::string text, std::string_view name, std::size_t shortest, std::string_view by) {
    const auto value = env_text(name);
    if (!value || value->size() < shortest || !is_utf8(*value)) return text;
    // The value as the system's other code pages and short names write it as well: a library that asks in the ANSI
    // code page gets "J\xFCrgen" for "Jürgen".
    std::vector<std::string> forms{*value};
    std::ranges::move(os::other_spellings(*value), std::back_inserter(forms));
    for (const std::string& form : forms) {
        if (form.size() < shortest) continue;
        text = replace_all(text, form, by);
        // A Windows path is also written with slashes.
        const std::string slashed = replace_all(form, "\\", "/");
        if (slashed != form) text = replace_all(text, slashed, by);
    }
    return text;
}

std::size_t digits_at(std::string_view text, std::size_t offset) {
    std::size_t count = 0;
    while (offset + count < text.size() && is_ascii_digit(static_cast<unsigned char>(text[offset + count])))
        ++count;
    return count;
}

void drop_trailing_name(std::string& text) {
    while (!text.empty()) {
        std::size_t start = text.size() - 1;
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        std::size_t offset = start;
        if (!is_alphanumeric(next_char(text, offset))) return;
        text.resize(start);
    }
}

std::string hide_player_tags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char32_t previous = 0;
    std::size_t offset = 0;
    while (offset < text.size()) {
        const std::size_t at = offset;
        const char32_t character = next_char(text, offset);
        if (character == U'#' && at > 0 && offset < text.size() && is_alphanumeric(previous)) {
            const std::size_t digits = digits_at(text, offset);
            if (digits >= fewest_tag_digits && digits <= most_tag_digits) {
                drop_trailing_name(out);
                out += "<BattleTag>";
                offset += digits;
                previous = U'9';
                continue;
            }
        }
        out.append(text.substr(at, offset - at));
        previous = character;
    }
    return out;
}

struct HookData {
    std::shared_ptr<os::File> log;
    Path logs_folder;
    CrashDialogText german;
    CrashDialogText english;
};

void write_crash_report(const HookData& data, const FatalError& error) {
    const std::string description = panic_description(error.place, error.message);
    // Through the run's own handle, not by the name: the game that a restart starts renames the log of the one that
    // is still ending and begins its own under that name, and a crash must neither end up in that log nor send its
    // lines.
    (void)data.log->write(bytes_of(fmt::format("\nABSTURZ: {}\n{}\n", description, error.backtrace)));
    const std::string report = compose_crash_report({.description = description,
                                                     .backtrace = error.backtrace,
                                                     .log = read_text_file(*data.log).value_or(""),
                                                     .system_kind = os::system_name(),
                                                     .system = env_text("OS").value_or("")});
    // The logs folder exists, since the log file was made in it.
    (void)replace_file(data.logs_folder / report_file_name, report);
    if (env_is_set("HALVORIA_HIDDEN")) return;
    const CrashDialogText& dialog = current_language() == Language::English ? data.english : data.german;
    (void)show_error_box(std::string(product_text), dialog.text);
}

} // namespace

Path crash_report_path() {
    return logs_folder() / report_file_name;
}

void rotate_crash_report(const Path& report) {
    (void)rename_path(report, parent_folder(report) / "crash-report.old.txt");
}

std::string panic_description(std::string_view place, std::string_view message) {
    std::string text = place.empty() ? std::string("panicked:") : fmt::format("panicked at {}:", place);
    if (!message.empty()) fmt::format_to(std::back_inserter(text), "\n{}", message);
    return text;
}

std::string last_log_lines(std::string_view log) {
    const std::vector<std::string_view> lines = split_lines(log);
    const std::size_t first = lines.size() > report_log_lines ? lines.size() - report_log_lines : 0;
    std::string text;
    for (std::size_t i = first; i < lines.size(); ++i) {
        if (i > first) text += '\n';
        text += lines[i];
    }
    return text;
}

std::string anonymise(std::string text) {
    for (const char* name : folder_variables)
        text = replace_variable(std::move(text), name, shortest_folder, fmt::format("%{}%", name));
    for (const char* name : user_variables)
        text = replace_variable(std::move(text), name, shortest_user, "<Benutzer>");
    return hide_player_tags(text);
}

std::string compose_crash_report(const CrashFacts& facts) {
    // Windows names itself in `OS`; another system's report names the system instead of an empty Windows line.
    const std::string system = facts.system_kind != windows_kind ? fmt::format("System: {}", facts.system_kind)
                               : is_utf8(facts.system)           ? fmt::format("Windows: {}", facts.system)
                                                                 : std::string("Windows: ");
    const std::string report = fmt::format("{} {} · Build {}\n{}\n\nABSTURZ: {}\n\n{}\n\n--- Letzte Zeilen des "
                                           "Logs ---\n{}",
                                           product_text, version, build_id, system, facts.description, facts.backtrace,
                                           last_log_lines(facts.log));
    return std::string(first_chars(anonymise(report), report_most_chars));
}

CrashDialogText crash_dialog_text(Language language) {
    return {language, fmt::format("{}\n\n{}", translate_in(language, "crash-dialog-head").value_or(""),
                                  translate_in(language, "crash-dialog-next").value_or(""))};
}

void install_crash_hook(std::shared_ptr<os::File> log, const Path& logs_folder) {
    // Made now, while the texts can be looked up, so that the hook needs nothing during a crash.
    HookData data{std::move(log), logs_folder, crash_dialog_text(Language::German),
                  crash_dialog_text(Language::English)};
    set_fatal_hook([data = std::move(data)](const FatalError& error) {
        write_crash_report(data, error);
        std::_Exit(crash_status);
    });
}

} // namespace halvoria::crashreport
