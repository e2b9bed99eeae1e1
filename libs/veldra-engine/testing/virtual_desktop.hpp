#pragma once

#include "veldra-base/fatal.hpp"
#include "veldra-base/os/process.hpp"

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#if __has_include(<sys/prctl.h>)
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace veldra {

#if !__has_include(<sys/prctl.h>)

/// A Windows program draws on whatever display Wine took when it started, so it cannot open its windows on a desktop
/// of its own; the tests that need one say so.
class VirtualDesktop {
public:
    static constexpr unsigned width = 1280;
    static constexpr unsigned height = 800;

    explicit VirtualDesktop(bool /*managed*/ = true) {}

    static std::optional<std::string> unavailable() {
        return "a Windows program cannot start a private X desktop and drive it with xdotool";
    }
    [[noreturn]] static std::string xdotool(std::vector<std::string>) { fatal("there is no desktop to drive"); }
};

#else

/// A private X server (Xvfb) with a window manager (Openbox), on which this process opens its windows until the end
/// of the scope. For tests, on Linux. It must outlive every window. Without `managed` there is no window manager, as
/// on a bare X server, which leaves every window where and as large as it was made.
class VirtualDesktop {
public:
    static constexpr unsigned width = 1280;
    static constexpr unsigned height = 800;

    explicit VirtualDesktop(bool managed = true) {
        os::set_environment_variable("DISPLAY", start_server());
        os::set_environment_variable("SDL_VIDEODRIVER", "x11");
        if (!managed) return;
        window_manager_ = start({"openbox", "--sm-disable"});
        await_window_manager();
    }
    VirtualDesktop(const VirtualDesktop&) = delete;
    /// Why a test cannot have a desktop of its own here, if it cannot.
    static std::optional<std::string> unavailable() { return std::nullopt; }
    VirtualDesktop& operator=(const VirtualDesktop&) = delete;
    ~VirtualDesktop() {
        for (const pid_t process : {window_manager_, server_}) {
            if (process == 0) continue;
            kill(process, SIGTERM);
            waitpid(process, nullptr, 0);
        }
        os::set_environment_variable("DISPLAY", std::nullopt);
        os::set_environment_variable("SDL_VIDEODRIVER", std::nullopt);
    }

    /// Plays the user, and returns the first line that xdotool printed.
    static std::string xdotool(std::vector<std::string> arguments) {
        const auto result = os::run_process({"xdotool", std::move(arguments)});
        ensure(result.has_value(), "xdotool cannot be started");
        return result->output.substr(0, result->output.find('\n'));
    }

private:
    /// The child ends with this process, even if a test crashes.
    static pid_t start(std::vector<std::string> command) {
        std::vector<char*> arguments;
        arguments.reserve(command.size() + 1);
        for (std::string& word : command)
            arguments.push_back(word.data());
        arguments.push_back(nullptr);
        const pid_t child = fork();
        ensure(child >= 0, "no process can be started");
        if (child != 0) return child;
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        execvp(arguments[0], arguments.data());
        _exit(EXIT_FAILURE);
    }

    /// The server picks a free display, and writes its number and a line feed to a pipe once it takes clients.
    std::string start_server() {
        std::array<int, 2> ends{};
        ensure(pipe(ends.data()) == 0, "no pipe can be made");
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        server_ = start(
            {"Xvfb", "-displayfd", std::to_string(ends[1]), "-screen", "0", screen, "-noreset", "-nolisten", "tcp"});
        close(ends[1]);
        std::string display = ":";
        for (char digit = 0; read(ends[0], &digit, 1) == 1 && digit != '\n';)
            display += digit;
        close(ends[0]);
        ensure(display != ":", "Xvfb did not start");
        return display;
    }

    static void await_window_manager() {
        for (int attempt = 0; attempt < 600; ++attempt) {
            const auto answer = os::run_process({"xprop", {"-root", "_NET_WORKAREA"}});
            if (answer && answer->output.contains("_NET_WORKAREA(CARDINAL)")) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        fatal("Openbox did not start");
    }

    pid_t server_ = 0;
    pid_t window_manager_ = 0;
};

#endif

} // namespace veldra
