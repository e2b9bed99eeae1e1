#include "veldra-base/os/process.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include "veldra-base/files.hpp"
#include "veldra-base/os/linux/posix.hpp"
#include "veldra-base/text.hpp"
#include "veldra-base/thread.hpp"

namespace veldra::os {
namespace {

/// The kernel keeps only fifteen bytes of a name.
thread_local std::string full_thread_name;

std::vector<std::string> child_environment(const Command& command) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry)
        entries.emplace_back(*entry);
    for (const auto& [name, value] : command.environment) {
        const std::string prefix = name + '=';
        std::erase_if(entries, [&](const std::string& entry) { return entry.starts_with(prefix); });
        if (value) entries.push_back(prefix + *value);
    }
    return entries;
}

std::vector<char*> null_terminated(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::vector<std::string> arguments_of(const Command& command) {
    std::vector<std::string> arguments = command.arguments;
    arguments.insert(arguments.begin(), command.program.native());
    return arguments;
}

IoResult<pid_t> spawn(const Command& command) {
    std::vector<std::string> arguments = arguments_of(command);
    std::vector<std::string> environment = child_environment(command);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Sockets and devices that libraries opened must not live on in a browser.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    if (!command.working_folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, command.working_folder.c_str());

    pid_t child = 0;
    const int error = posix_spawnp(&child, command.program.c_str(), &actions, nullptr,
                                   null_terminated(arguments).data(), null_terminated(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return posix_failure(error);
    return child;
}

/// The files that `program` may name, in the order of the search path, as the shell looks a bare name up.
std::vector<std::string> program_files(const Path& program) {
    if (program.native().contains('/')) return {program.native()};
    const std::string search = environment_variable("PATH").value_or("/usr/local/bin:/usr/bin:/bin");
    std::vector<std::string> files;
    for (const std::string_view folder : split(search, ':'))
        files.push_back(fmt::format("{}/{}", folder.empty() ? "." : folder, program.native()));
    return files;
}

/// Makes the child of `spawn_waited` ready and runs its program; only calls that are safe between a fork and an exec.
[[noreturn]] void become_waited_child(const Command& command, const std::vector<std::string>& files,
                                      char* const* arguments, char* const* environment, int output, int report,
                                      pid_t parent) {
    int error = 0;
    // Ended when the thread that waits for it ends, which only this process's end does, however it ends. A parent
    // that is gone already would never send the signal.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(1);
    const int nothing = open("/dev/null", O_RDONLY);
    if (nothing < 0 || dup2(nothing, STDIN_FILENO) < 0 || dup2(output, STDOUT_FILENO) < 0) error = errno;
    // Sockets and devices that libraries opened must not live on in the child; the report goes with the exec too.
    if (error == 0 && close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC) != 0) error = errno;
    if (error == 0 && !command.working_folder.empty() && chdir(command.working_folder.c_str()) != 0) error = errno;
    if (error == 0) {
        error = ENOENT;
        for (const std::string& file : files) {
            execve(file.c_str(), arguments, environment);
            // A file that is there but may not be run says more than the folders where there is none.
            if (errno != ENOENT && errno != ENOTDIR) error = errno;
        }
    }
    (void)!write(report, &error, sizeof error);
    _exit(1);
}

/// As `spawn`, for a child whose output goes to `output` and that this process waits for: the child ends with this
/// process, so that a dialog whose answer nobody would take does not stay up. posix_spawn cannot ask for that, so the
/// child is forked.
IoResult<pid_t> spawn_waited(const Command& command, int output) {
    std::vector<std::string> arguments = arguments_of(command);
    std::vector<std::string> environment = child_environment(command);
    const std::vector<std::string> files = program_files(command.program);
    const std::vector<char*> argument_list = null_terminated(arguments);
    const std::vector<char*> environment_list = null_terminated(environment);
    // The child writes why its program did not start here; a successful exec closes it unwritten.
    std::array<int, 2> report{};
    if (pipe2(report.data(), O_CLOEXEC) < 0) return posix_failure();
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        become_waited_child(command, files, argument_list.data(), environment_list.data(), output, report[1], parent);
    }
    const int fork_error = errno;
    close(report[1]);
    int error = 0;
    const auto reported = uninterrupted([&] { return read(report[0], &error, sizeof error); });
    close(report[0]);
    if (child < 0) return posix_failure(fork_error);
    if (reported == sizeof error) {
        (void)uninterrupted([&] { return waitpid(child, nullptr, 0); });
        return posix_failure(error);
    }
    return child;
}

IoResult<int> wait_for_exit(pid_t child) {
    constexpr int signal_exit_base = 128;
    int status = 0;
    if (uninterrupted([&] { return waitpid(child, &status, 0); }) < 0) return posix_failure();
    return WIFEXITED(status) ? WEXITSTATUS(status) : signal_exit_base + WTERMSIG(status);
}

std::string read_to_end(int descriptor) {
    std::string text;
    std::array<char, 4096> buffer{};
    while (true) {
        const auto count = uninterrupted([&] { return read(descriptor, buffer.data(), buffer.size()); });
        if (count <= 0) return text;
        text.append(buffer.data(), static_cast<std::size_t>(count));
    }
}

} // namespace

IoResult<> start_process(const Command& command) {
    const auto child = spawn(command);
    if (!child) return std::unexpected(child.error());
    // A child that nobody waits for stays in the process table.
    start_thread("veldra-reaper", [id = *child] { (void)wait_for_exit(id); }).detach();
    return {};
}

IoResult<ProcessOutput> run_process(const Command& command) {
    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC) < 0) return posix_failure();
    const auto [reading, writing] = ends;
    const auto child = spawn_waited(command, writing);
    close(writing);
    std::string output = read_to_end(reading);
    close(reading);
    if (!child) return std::unexpected(child.error());
    const auto exit_code = wait_for_exit(*child);
    if (!exit_code) return std::unexpected(exit_code.error());
    return ProcessOutput{*exit_code, std::move(output)};
}

std::optional<std::filesystem::path> registry_tool() {
    return std::nullopt;
}

std::string console_text(std::string_view bytes) {
    return std::string(bytes);
}

std::uint32_t process_id() {
    return static_cast<std::uint32_t>(getpid());
}

std::optional<Path> program_path() {
    // Asked once: after an update has moved or replaced the file, the link no longer names the place to start from.
    static const Path path = [] {
        std::error_code ignored;
        return std::filesystem::read_symlink("/proc/self/exe", ignored);
    }();
    return path.empty() ? std::nullopt : std::optional(path);
}

std::vector<std::string> program_arguments() {
    const Bytes line = read_file("/proc/self/cmdline").value_or(Bytes{});
    const auto pieces = split(text_of(line), '\0');
    // The first piece is the program, and the last is what follows the final terminator.
    if (pieces.size() < 2) return {};
    return {pieces.begin() + 1, pieces.end() - 1};
}

std::optional<std::string> environment_variable(const std::string& name) {
    const char* const value = std::getenv(name.c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
}

namespace {
std::atomic<std::uint64_t> environment_change_count{0};
} // namespace

void set_environment_variable(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
        setenv(name.c_str(), value->c_str(), 1);
    } else {
        unsetenv(name.c_str());
    }
    environment_change_count.fetch_add(1, std::memory_order_release);
}

std::uint64_t environment_changes() {
    return environment_change_count.load(std::memory_order_acquire);
}

void set_thread_name(std::string_view name) {
    constexpr std::size_t kernel_name_length = 15;
    full_thread_name = name;
    // The first thread's name is the name of the process.
    if (gettid() == getpid()) return;
    pthread_setname_np(pthread_self(), std::string(first_bytes(name, kernel_name_length)).c_str());
}

std::string thread_name() {
    return full_thread_name;
}

namespace {

/// A step of five gives a thread a third of the share of the main thread where both want the same core. It is taken
/// from the main thread's niceness, which a thread started by a lowered one would otherwise take a second step from.
void lower_priority_of(id_t thread) {
    constexpr int niceness_step = 5;
    constexpr int highest_niceness = 19;
    errno = 0;
    const int main_niceness = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    const int niceness = getpriority(PRIO_PROCESS, thread);
    if (errno != 0) return;
    const int lowered = std::min(main_niceness + niceness_step, highest_niceness);
    if (niceness < lowered) (void)setpriority(PRIO_PROCESS, thread, lowered);
}

} // namespace

// Linux keeps a niceness for each thread, so the process's other threads keep theirs.
void lower_thread_priority() {
    wake_without_preempting();
    lower_priority_of(static_cast<id_t>(gettid()));
}

// The share alone did not keep the main thread's core: a thread that has slept may take the core it is woken on at
// once, and the main thread wakes the loading threads as it hands them work, so it stood waiting for them in the middle
// of its frame, for up to a few milliseconds each time while a site streamed in. A batch thread wakes without taking a
// core from anyone and keeps its share of the processor.
void wake_without_preempting() {
    const sched_param no_priority{};
    (void)sched_setscheduler(0, SCHED_BATCH, &no_priority);
}

} // namespace veldra::os
