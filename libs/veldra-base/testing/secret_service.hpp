#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "veldra-base/files.hpp"
#include "veldra-base/os/process.hpp"

namespace veldra {

/// What the Secret Service of a test's own message bus holds when the program under test starts.
enum class KeyStore {
    /// The login keyring, unlocked by a password (made on the first run in a home, found again on the next): it keeps
    /// what it is given.
    Unlocked,
    /// No keyring at all: the service answers, and refuses to keep anything.
    Empty,
};

/// Whether this machine has what `with_secret_service` starts.
inline bool has_secret_service() {
    return is_file("/usr/bin/dbus-run-session") && is_file("/usr/bin/dbus-send") &&
           is_file("/usr/bin/gnome-keyring-daemon");
}

/// The command, run on a message bus of its own with a Secret Service whose keyring lies in the command's
/// `XDG_DATA_HOME` (or its `HOME`). The daemon forks away before it has taken its name on the bus and unlocked its
/// keyring, and a program that asked for the store in between would have the bus start a second, locked one; so the
/// program starts only once the service answers on the bus and, for an unlocked store, its default collection says
/// it is unlocked. Should that not happen within two minutes, the program is not started, and the run ends with status
/// 125 and a line on its output that says so.
inline os::Command with_secret_service(os::Command command, KeyStore store) {
    // $1 is the store, the rest is the command. A name on the bus is asked of the bus itself, which starts nothing,
    // before the service is asked anything, which would have the bus start one.
    static constexpr std::string_view script = R"(
store=$1
shift
# The daemon's control socket would go below the runtime folder, beside that of the user's own keyring.
if [ "$store" = unlocked ]; then
    printf pw | env -u XDG_RUNTIME_DIR gnome-keyring-daemon --unlock --components=secrets >/dev/null
else
    env -u XDG_RUNTIME_DIR gnome-keyring-daemon --start --components=secrets >/dev/null 2>&1
fi
answers() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'
}
unlocked() {
    dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets/aliases/default \
        org.freedesktop.DBus.Properties.Get string:org.freedesktop.Secret.Collection string:Locked 2>/dev/null |
        grep -q 'boolean false'
}
tries=0
until answers && { [ "$store" != unlocked ] || unlocked; }; do
    tries=$((tries + 1))
    if [ "$tries" -gt 1200 ]; then
        echo "the Secret Service on this bus was not ready ($store) after two minutes"
        exit 125
    fi
    sleep 0.1
done
exec "$@"
)";
    std::vector<std::string> arguments{"--",
                                       "sh",
                                       "-c",
                                       std::string(script),
                                       "sh",
                                       store == KeyStore::Unlocked ? "unlocked" : "empty",
                                       path_text(command.program)};
    arguments.insert(arguments.end(), command.arguments.begin(), command.arguments.end());
    return {.program = "dbus-run-session",
            .arguments = std::move(arguments),
            .environment = std::move(command.environment),
            .working_folder = std::move(command.working_folder)};
}

} // namespace veldra
