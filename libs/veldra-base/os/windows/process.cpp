#include "veldra-base/os/process.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>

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

/// Held while an inheritable pipe end is open, so that no other child of ours inherits it.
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

/// The standard handles of a child whose output is read: nothing to read, our output pipe, and our own error stream
/// where there is one (a program started from the desktop has none).
struct ChildHandles {
    OwnedHandle input;
    HANDLE output = nullptr;
    OwnedHandle error;
};

IoResult<OwnedHandle> inheritable_null_device(DWORD access) {
    SECURITY_ATTRIBUTES inherited{.nLength = sizeof(SECURITY_ATTRIBUTES), .bInheritHandle = TRUE};
    const HANDLE device = CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (device == INVALID_HANDLE_VALUE) return win32_failure();
    return OwnedHandle(device);
}

IoResult<OwnedHandle> inheritable_error_stream() {
    const HANDLE own = GetStdHandle(STD_ERROR_HANDLE);
    HANDLE copy = nullptr;
    if (own && own != INVALID_HANDLE_VALUE &&
        DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS)) {
        return OwnedHandle(copy);
    }
    return inheritable_null_device(GENERIC_WRITE);
}

IoResult<OwnedHandle> spawn(const Command& command, const ChildHandles* handles) {
    std::wstring line = L'"' + command.program.native() + L'"';
    for (const std::string& argument : command.arguments)
        line += L' ' + widen(quote_windows_argument(argument));
    std::wstring environment = environment_block(command);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    if (handles) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = handles->input.get();
        startup.hStdOutput = handles->output;
        startup.hStdError = handles->error.get();
    }
    const DWORD flags = CREATE_UNICODE_ENVIRONMENT | (handles ? CREATE_NO_WINDOW : 0);
    const wchar_t* folder = command.working_folder.empty() ? nullptr : command.working_folder.c_str();

    PROCESS_INFORMATION child{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, handles != nullptr, flags, environment.data(), folder,
                        &startup, &child)) {
        return win32_failure();
    }
    CloseHandle(child.hThread);
    return OwnedHandle(child.hProcess);
}

IoResult<OwnedHandle> spawn_into_pipe(const Command& command, OwnedHandle pipe) {
    const std::scoped_lock lock(inheritance_mutex);
    const OwnedHandle inheritable = std::move(pipe);
    if (!SetHandleInformation(inheritable.get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) return win32_failure();
    auto input = inheritable_null_device(GENERIC_READ);
    if (!input) return std::unexpected(input.error());
    auto error = inheritable_error_stream();
    if (!error) return std::unexpected(error.error());
    const ChildHandles handles{std::move(*input), inheritable.get(), std::move(*error)};
    return spawn(command, &handles);
}

} // namespace

IoResult<> start_process(const Command& command) {
    const auto child = spawn(command, nullptr);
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

void set_environment_variable(const std::string& name, const std::optional<std::string>& value) {
    // The runtime's own copy, which getenv reads, changes with the system's; an empty value removes the variable.
    _wputenv_s(widen(name).c_str(), value ? widen(*value).c_str() : L"");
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

} // namespace veldra::os
