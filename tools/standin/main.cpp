#include "standin/content/content.hpp"
#include "standin/install/encode.hpp"
#include "standin/install/install.hpp"
#include "standin/serve/services.hpp"
#include "veldra-base/bytes.hpp"
#include "veldra-base/clock.hpp"
#include "veldra-base/crypto.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/os/process.hpp"
#include "veldra-base/text.hpp"

#include <fmt/format.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace standin {
namespace {

using namespace veldra;
using Arguments = std::span<const std::string>;

constexpr int exit_failure = 1;
constexpr int exit_usage = 2;

constexpr std::string_view usage = R"(Stands in for the game data and the services that Halvoria needs.

halvoria-standin install DIR [--definitions FOLDER] [--full-size] [--if-changed]
    Writes an installation to DIR/wow, a per-user folder to DIR/home and a content delivery network to DIR/cdn.
    Start the game in DIR/home to play on it. An earlier stand-in in DIR is replaced; its saves and settings stay.
    --definitions FOLDER  write the tables in the newest layouts of these WoWDBDefs definitions
    --full-size           pad index, encoding, root and listfile to the scale of a real installation
    --if-changed          leave an earlier stand-in that holds the same content, and its caches, as they are

halvoria-standin serve DIR [--release-key FILE]
    Serves the game's server, sign-in, Twitch chat, the patch service, the content delivery network and the
    community files on loopback ports, with the files of the installation in DIR. Prints the variables that point the
    game at it, then "ready", and runs until it is interrupted.
    --release-key FILE    sign releases with the Ed25519 secret key written in FILE as 64 hexadecimal digits
    Each line on the standard input is a command:
)";

// The usage text ends by announcing the commands of the standard input, so their help has to
// follow directly, indented to match. Returns the exit code, so that callers can return the call
// itself.
int show_usage() {
    fmt::print(stderr, "{}", usage);
    for (const std::string_view line : veldra::split(control_help, '\n'))
        if (!line.empty()) fmt::print(stderr, "    {}\n", line);
    return exit_usage;
}

int report_failure(std::string_view reason) {
    fmt::print(stderr, "halvoria-standin: {}\n", reason);
    return exit_failure;
}

struct InstallCommand {
    Path folder;
    std::optional<Path> definitions;
    InstallScale scale = InstallScale::Compact;
    Rewrite rewrite = Rewrite::Always;

    // Takes options and the folder in any order. Returns nothing for an unknown option, a second
    // folder, a missing folder or an option without its value: `out --definitions` fails because
    // no word follows. If an option is repeated, the last one counts.
    static std::optional<InstallCommand> parse(Arguments arguments) {
        InstallCommand command;
        for (auto word = arguments.begin(); word != arguments.end(); ++word) {
            if (*word == "--full-size") {
                command.scale = InstallScale::FullSize;
            } else if (*word == "--if-changed") {
                command.rewrite = Rewrite::WhenChanged;
            } else if (*word == "--definitions" && word + 1 != arguments.end()) {
                // The condition has made sure that a next word exists. The increment consumes it,
                // so that the loop does not take it for the folder; it may even begin with a dash.
                command.definitions = path_from_text(*++word);
            } else if (!word->starts_with('-') && command.folder.empty()) {
                command.folder = path_from_text(*word);
            } else {
                return std::nullopt;
            }
        }
        return command.folder.empty() ? std::nullopt : std::optional(command);
    }
};

int run_install(Arguments arguments) {
    const auto command = InstallCommand::parse(arguments);
    if (!command) return show_usage();
    // Tested before any content is made, so that a mistyped folder is reported at once.
    if (command->definitions && !is_folder(*command->definitions)) {
        return report_failure(fmt::format("{} is not a folder", path_text(*command->definitions)));
    }
    // Started before the content is made, so the time printed covers making and encoding as well
    // as writing.
    const Stopwatch watch;
    Content content(command->definitions);
    add_storage_samples(content);
    add_all_modules(content);
    const auto summary = install(content, command->folder, command->scale, command->rewrite);
    if (!summary) return report_failure(summary.error());
    if (summary->up_to_date) {
        fmt::print("The stand-in in {} is up to date ({:.1f} s).\n", path_text(command->folder), watch.seconds());
        return 0;
    }
    fmt::print("Wrote {} game files to {} ({:.1f} MB, {:.1f} s).\n", summary->file_count, path_text(command->folder),
               static_cast<double>(summary->bytes_written) / 1e6, watch.seconds());
    return 0;
}

// The only thing that the signal handler touches. A handler may interrupt any code, so it must not
// print, allocate or lock; it sets this flag and run_serve does the rest.
std::atomic<bool> interrupted = false;

extern "C" void interrupt(int) {
    interrupted = true;
}

/// Lines on the standard input are commands, for as long as there are any.
void follow_commands(Services& services) {
    // Detached rather than joined, because getline can block for as long as the input stays open,
    // and a join would hold up the exit. The end of the input ends this thread but not the
    // services. A command that fails is reported, and the next one is read.
    std::thread([&services] {
        for (std::string line; std::getline(std::cin, line);) {
            if (const auto done = services.command(line); !done)
                fmt::print(stderr, "halvoria-standin: {}\n", done.error());
        }
    }).detach();
}

struct ServeCommand {
    Path folder;
    std::optional<Path> release_key;

    // Follows the same rules as the parser for `install`: one folder, options in any order, and
    // nothing returned for whatever does not fit.
    static std::optional<ServeCommand> parse(Arguments arguments) {
        ServeCommand command;
        for (auto word = arguments.begin(); word != arguments.end(); ++word) {
            if (*word == "--release-key" && word + 1 != arguments.end()) {
                command.release_key = path_from_text(*++word);
            } else if (!word->starts_with('-') && command.folder.empty()) {
                command.folder = path_from_text(*word);
            } else {
                return std::nullopt;
            }
        }
        return command.folder.empty() ? std::nullopt : std::optional(command);
    }
};

/// The secret key is kept in a file, since a command line is visible to every user of the machine.
std::expected<std::optional<Ed25519Key>, std::string> read_release_key(const std::optional<Path>& file) {
    // No file is a success with an empty key, unlike a file that cannot be read or does not hold a
    // key, which is an error. The caller therefore has to look at two levels.
    if (!file) return std::nullopt;
    const auto text = read_text_file(*file);
    if (!text) return std::unexpected(fmt::format("cannot read {}: {}", path_text(*file), text.error().message()));
    // Trimmed because a text file usually ends in a line break, which is no hexadecimal digit. Two
    // digits make a byte, so 64 of them fill the 32 bytes of the key.
    const auto key = array_from_hex<std::tuple_size_v<Ed25519Key>>(trim(*text));
    if (!key) return std::unexpected(fmt::format("{} holds no key of 64 hexadecimal digits", path_text(*file)));
    return key;
}

int run_serve(Arguments arguments) {
    const auto command = ServeCommand::parse(arguments);
    if (!command) return show_usage();
    if (!is_folder(command->folder))
        return report_failure(fmt::format("{} is not a folder", path_text(command->folder)));
    const auto release_key = read_release_key(command->release_key);
    if (!release_key) return report_failure(release_key.error());
    // Set before the services start, so that a signal during startup is remembered and ends the
    // wait loop as soon as it is reached.
    std::signal(SIGINT, interrupt);
    std::signal(SIGTERM, interrupt);
    Services services(command->folder, {}, *release_key);
    for (const auto& [name, value] : services.environment())
        fmt::print("{}={}\n", name, value);
    fmt::print("ready\n");
    // Output to a pipe is buffered in full. Without the flush, a program that waits for `ready`
    // could wait for ever.
    std::fflush(stdout);
    follow_commands(services);
    // The signal handler cannot wake this thread by itself, so the flag is polled; the stop is
    // noticed after about 50 ms at most.
    while (!interrupted)
        sleep_for(std::chrono::milliseconds(50));
    return 0;
}

// The first word is taken off before the rest is passed on, or the parsers would take it for the
// folder.
int run(Arguments arguments) {
    if (arguments.empty()) return show_usage();
    if (arguments.front() == "install") return run_install(arguments.subspan(1));
    if (arguments.front() == "serve") return run_serve(arguments.subspan(1));
    return show_usage();
}

} // namespace
} // namespace standin

int main() {
    // Errors that are thrown rather than returned end up here, and become the same one-line
    // message and exit code.
    try {
        return standin::run(veldra::os::program_arguments());
    } catch (const std::exception& mistake) {
        return standin::report_failure(mistake.what());
    }
}
