#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "veldra-base/io_error.hpp"

namespace veldra::os {

/// A program to start. No shell is involved, so an argument can never become a command.
struct Command {
    /// A bare name is looked up on the search path.
    std::filesystem::path program;
    std::vector<std::string> arguments{};
    /// Changes to the inherited environment; no value removes the variable.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment{};
    /// Empty keeps this process's.
    std::filesystem::path working_folder{};
};

struct ProcessOutput {
    /// 128 plus the signal's number when a signal ended the process.
    int exit_code = 0;
    /// What it wrote to its standard output.
    std::string output;
};

/// Starts the program and returns at once; it may outlive this process.
IoResult<> start_process(const Command& command);

/// Runs the program to its end, without a console window.
IoResult<ProcessOutput> run_process(const Command& command);

/// The system's registry tool, from the system's own folder, so that no program of its name in the working folder or
/// on the search path is started instead; none where the system keeps no registry.
std::optional<std::filesystem::path> registry_tool();

/// What a console program wrote, as UTF-8: on Windows it writes in the console's code page, elsewhere as it is.
std::string console_text(std::string_view bytes);

std::uint32_t process_id();
std::optional<std::filesystem::path> program_path();
/// This process's arguments, without the program's name.
std::vector<std::string> program_arguments();

/// The real environment. Switches are read through environment.hpp.
std::optional<std::string> environment_variable(const std::string& name);
/// Changes the real environment, which the system's libraries and started programs read; no value removes the
/// variable. Not while another thread may read the environment.
void set_environment_variable(const std::string& name, const std::optional<std::string>& value);
/// Rises with every `set_environment_variable`, so that what was read of the environment before can be known stale.
std::uint64_t environment_changes();

/// Names the calling thread for debuggers and crash reports.
void set_thread_name(std::string_view name);
/// Empty when the thread has no name.
std::string thread_name();

/// Has the calling thread give way to every other thread of normal priority that is ready to run, this process's main
/// thread among them: for workers that a frame never waits for, which would otherwise take turns on the main thread's
/// core while the machine is busy. It stays so for the rest of the thread.
void lower_thread_priority();

/// Has the calling thread, once woken, wait for a core to come free rather than take the one it is woken on from the
/// thread running there, with its share of the processor as it was: for a thread that the main thread wakes many times
/// a frame with a little work each, and which would otherwise hold it up there each time. Lowered threads are so too.
/// It stays so for the rest of the thread.
void wake_without_preempting();

} // namespace veldra::os
