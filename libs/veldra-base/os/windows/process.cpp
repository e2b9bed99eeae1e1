#include "veldra-base/os/process.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <vector>

#include "veldra-base/os/command_line.hpp"
#include "veldra-base/os/windows/win32.hpp"

#include <shellapi.h>

namespace veldra::os {
namespace {

/// The longest path or environment value, in UTF-16 units.
constexpr DWORD longest_text = 32768;

/// Plain bytes, not a std::string: MinGW's runtime frees a thread's storage before the destructors of its thread_local
/// objects run, so a destructor there would read freed memory as the thread ends.
constexpr std::size_t longest_thread_name = 128;
thread_local std::array<char, longest_thread_name> current_thread_name{};
thread_local std::size_t current_thread_name_length = 0;

/// Held while inheritable copies of handles are open, so that no other child of ours inherits them.
std::mutex inheritance_mutex;

struct IgnoreCase {
    bool operator()(const std::wstring& a, const std::wstring& b) const {
        return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_LESS_THAN;
    }
};

std::wstring environment_block(const Command& command) {
    std::map<std::wstring, std::wstring, IgnoreCase> variables;
    const std::unique_ptr<wchar_t, decltype(&FreeEnvironmentStringsW)> inherited(GetEnvironmentStringsW(),
                                                                                 FreeEnvironmentStringsW);
    for (const wchar_t* next = inherited.get(); next && *next; next += wcslen(next) + 1) {
        const std::wstring entry = next;
        // The names of the per-drive working folders begin with "=".
        const std::size_t equals = entry.find(L'=', 1);
        if (equals != std::wstring::npos) variables[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
    for (const auto& [name, value] : command.environment) {
        variables.erase(widen(name));
        if (value) variables[widen(name)] = widen(*value);
    }
    std::wstring block;
    for (const auto& [name, value] : variables)
        block += name + L'=' + value + L'\0';
    return block + L'\0';
}

/// How a program in a folder deeper than MAX_PATH is named to the system, which finds it through the command line only
/// within MAX_PATH: by its short name where the volume keeps short names (Wine takes no other), else in the form for
/// any length. Empty for a shorter path, which the command line names.
std::wstring startable_program(const std::filesystem::path& program) {
    if (program.native().size() < MAX_PATH) return {};
    std::wstring any_length = any_length_path(program.native());
    std::wstring short_form(longest_text, L'\0');
    short_form.resize(GetShortPathNameW(any_length.c_str(), short_form.data(), longest_text));
    if (!short_form.empty() && short_form.size() < MAX_PATH) return short_form;
    return any_length;
}

/// The standard handles of a child, inheritable copies that are ours to close once it has started.
struct ChildHandles {
    OwnedHandle input;
    OwnedHandle output;
    OwnedHandle error;
};

IoResult<OwnedHandle> inheritable_null_device(DWORD access) {
    SECURITY_ATTRIBUTES inherited{.nLength = sizeof(SECURITY_ATTRIBUTES), .bInheritHandle = TRUE};
    const HANDLE device = CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (device == INVALID_HANDLE_VALUE) return win32_failure();
    return OwnedHandle(device);
}

/// One of our own standard streams, or the null device where we have none (a program started from the desktop).
IoResult<OwnedHandle> inheritable_stream(DWORD which, DWORD access) {
    const HANDLE own = GetStdHandle(which);
    HANDLE copy = nullptr;
    if (own && own != INVALID_HANDLE_VALUE &&
        DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS)) {
        return OwnedHandle(copy);
    }
    return inheritable_null_device(access);
}

/// The child inherits these handles alone, not every inheritable one of ours: a socket, which is inheritable, would
/// otherwise stay open in a program that outlives us.
class InheritedHandles {
public:
    explicit InheritedHandles(const ChildHandles& handles)
        : handles_{handles.input.get(), handles.output.get(), handles.error.get()} {
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        storage_.resize(size);
        auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
        if (!InitializeProcThreadAttributeList(list, 1, 0, &size)) return;
        if (!UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                       handles_.size() * sizeof(HANDLE), nullptr, nullptr)) {
            DeleteProcThreadAttributeList(list);
            return;
        }
        list_ = list;
    }
    InheritedHandles(const InheritedHandles&) = delete;
    InheritedHandles& operator=(const InheritedHandles&) = delete;
    ~InheritedHandles() {
        if (list_) DeleteProcThreadAttributeList(list_);
    }

    /// None when the system could not make the list.
    [[nodiscard]] LPPROC_THREAD_ATTRIBUTE_LIST list() const { return list_; }

private:
    std::array<HANDLE, 3> handles_;
    std::vector<std::byte> storage_;
    LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

/// The job of the children that this process waits for, which ends them when it is closed: the system closes it when
/// this process ends, however it ends, so that a dialog shown by a copy of the program does not stay on the screen
/// once the game has gone. None where the system makes no such job.
HANDLE waited_children() {
    static const HANDLE job = []() -> HANDLE {
        const HANDLE made = CreateJobObjectW(nullptr, nullptr);
        if (!made) return nullptr;
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (!SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof(limits))) {
            CloseHandle(made);
            return nullptr;
        }
        return made;
    }();
    return job;
}

/// The caller holds `inheritance_mutex` while the handles are inheritable. A child given a job joins it before it runs.
IoResult<OwnedHandle> spawn(const Command& command, const ChildHandles& handles, DWORD flags, HANDLE job = nullptr) {
    std::wstring line = L'"' + command.program.native() + L'"';
    for (const std::string& argument : command.arguments)
        line += L' ' + widen(quote_windows_argument(argument));
    std::wstring environment = environment_block(command);

    const InheritedHandles inherited(handles);
    if (!inherited.list()) return win32_failure();
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof(startup);
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = handles.input.get();
    startup.StartupInfo.hStdOutput = handles.output.get();
    startup.StartupInfo.hStdError = handles.error.get();
    startup.lpAttributeList = inherited.list();
    const wchar_t* folder = command.working_folder.empty() ? nullptr : command.working_folder.c_str();

    const std::wstring program = startable_program(command.program);
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(program.empty() ? nullptr : program.c_str(), line.data(), nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT | flags |
                            (job ? CREATE_SUSPENDED : 0),
                        environment.data(), folder, &startup.StartupInfo, &child)) {
        return win32_failure();
    }
    // A child that cannot join (inside a job of a system too old to nest them) runs all the same, on its own.
    if (job) {
        AssignProcessToJobObject(job, child.hProcess);
        ResumeThread(child.hThread);
    }
    CloseHandle(child.hThread);
    return OwnedHandle(child.hProcess);
}

/// A child whose output is read: nothing to read, our output pipe, our own error stream, and no console window.
IoResult<OwnedHandle> spawn_into_pipe(const Command& command, OwnedHandle pipe) {
    const std::scoped_lock lock(inheritance_mutex);
    OwnedHandle output = std::move(pipe);
    if (!SetHandleInformation(output.get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) return win32_failure();
    auto input = inheritable_null_device(GENERIC_READ);
    if (!input) return std::unexpected(input.error());
    auto error = inheritable_stream(STD_ERROR_HANDLE, GENERIC_WRITE);
    if (!error) return std::unexpected(error.error());
    return spawn(command, {std::move(*input), std::move(output), std::move(*error)}, CREATE_NO_WINDOW,
                 waited_children());
}

} // namespace

IoResult<> start_process(const Command& command) {
    // The program started goes on writing where this one does, as a child on a POSIX system does.
    const std::scoped_lock lock(inheritance_mutex);
    auto input = inheritable_stream(STD_INPUT_HANDLE, GENERIC_READ);
    if (!input) return std::unexpected(input.error());
    auto output = inheritable_stream(STD_OUTPUT_HANDLE, GENERIC_WRITE);
    if (!output) return std::unexpected(output.error());
    auto error = inheritable_stream(STD_ERROR_HANDLE, GENERIC_WRITE);
    if (!error) return std::unexpected(error.error());
    const auto child = spawn(command, {std::move(*input), std::move(*output), std::move(*error)}, 0);
    if (!child) return std::unexpected(child.error());
    return {};
}

IoResult<ProcessOutput> run_process(const Command& command) {
    HANDLE reading = nullptr;
    HANDLE writing = nullptr;
    if (!CreatePipe(&reading, &writing, nullptr, 0)) return win32_failure();
    const OwnedHandle pipe(reading);
    const auto child = spawn_into_pipe(command, OwnedHandle(writing));
    if (!child) return std::unexpected(child.error());

    std::string output;
    std::array<char, 4096> buffer{};
    for (DWORD count = 0; ReadFile(reading, buffer.data(), buffer.size(), &count, nullptr);) {
        output.append(buffer.data(), count);
    }
    DWORD exit_code = 0;
    WaitForSingleObject(child->get(), INFINITE);
    if (!GetExitCodeProcess(child->get(), &exit_code)) return win32_failure();
    return ProcessOutput{static_cast<int>(exit_code), std::move(output)};
}

std::optional<std::filesystem::path> registry_tool() {
    std::wstring program = system_program(L"reg.exe");
    if (program.empty()) return std::nullopt;
    return program;
}

std::string console_text(std::string_view bytes) {
    // A console program writes in the console's code page, which a hidden console takes from the system.
    const UINT code_page = GetOEMCP();
    const auto length = static_cast<int>(bytes.size());
    std::wstring wide(bytes.size(), L'\0');
    wide.resize(static_cast<std::size_t>(MultiByteToWideChar(code_page, 0, bytes.data(), length, wide.data(), length)));
    return narrow(wide);
}

std::uint32_t process_id() {
    return GetCurrentProcessId();
}

std::optional<std::filesystem::path> program_path() {
    std::wstring path(longest_text, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), longest_text));
    if (path.empty()) return std::nullopt;
    return path;
}

std::vector<std::string> program_arguments() {
    int count = 0;
    const std::unique_ptr<wchar_t*[], decltype(&LocalFree)> list(CommandLineToArgvW(GetCommandLineW(), &count),
                                                                 LocalFree);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(narrow(list[i]));
    return arguments;
}

std::optional<std::string> environment_variable(const std::string& name) {
    const std::wstring wide_name = widen(name);
    // The size counts the terminator, so it is zero only for a variable that is not there.
    const DWORD size = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(wide_name.c_str(), value.data(), size));
    return narrow(value);
}

namespace {
std::atomic<std::uint64_t> environment_change_count{0};
} // namespace

void set_environment_variable(const std::string& name, const std::optional<std::string>& value) {
    // The runtime's own copy, which getenv reads, changes with the system's; an empty value removes the variable.
    _wputenv_s(widen(name).c_str(), value ? widen(*value).c_str() : L"");
    environment_change_count.fetch_add(1, std::memory_order_release);
}

std::uint64_t environment_changes() {
    return environment_change_count.load(std::memory_order_acquire);
}

void set_thread_name(std::string_view name) {
    current_thread_name_length = std::min(name.size(), longest_thread_name);
    std::copy_n(name.data(), current_thread_name_length, current_thread_name.data());
    // Looked up at run time: the call came with Windows 10, version 1607.
    using Describe = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    const FARPROC address = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription");
    if (address) reinterpret_cast<Describe>(reinterpret_cast<void*>(address))(GetCurrentThread(), widen(name).c_str());
}

std::string thread_name() {
    return std::string(current_thread_name.data(), current_thread_name_length);
}

void lower_thread_priority() {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
}

// Windows has no class of thread that waits for its turn once woken; a lowered thread's priority is what keeps it from
// the main thread's core there.
void wake_without_preempting() {}

} // namespace veldra::os
