#pragma once

#include <memory>
#include <string>
#include <string_view>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "veldra-base/io_error.hpp"

namespace veldra::os {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using OwnedHandle = std::unique_ptr<void, HandleCloser>;

inline std::unexpected<IoError> win32_failure(DWORD number = GetLastError()) {
    return io_failure(std::error_code(static_cast<int>(number), std::system_category()));
}

/// UTF-8 to the system's UTF-16.
inline std::wstring widen(std::string_view text) {
    const auto length = static_cast<int>(text.size());
    std::wstring wide(text.size(), L'\0');
    wide.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), length)));
    return wide;
}

inline std::string narrow(std::wstring_view wide) {
    constexpr std::size_t most_bytes_per_unit = 3;
    std::string text(wide.size() * most_bytes_per_unit, '\0');
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                                           static_cast<int>(text.size()), nullptr, nullptr);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

/// A drive path as Windows takes it at any length: one of MAX_PATH or more, which the calls that take a file name
/// refuse as it is, in the form that goes past that limit (backslashes only, after \\?\). Shorter paths and
/// other names stay as they are.
inline std::wstring any_length_path(std::wstring path) {
    const bool drive_path = path.size() > 2 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
    if (!drive_path || path.size() < MAX_PATH) return path;
    for (wchar_t& unit : path)
        if (unit == L'/') unit = L'\\';
    return L"\\\\?\\" + path;
}

/// The full path of a program in the system's own folder (started by its bare name, a program of that name in the
/// working folder would be found first); empty when the system does not say where its folder is.
inline std::wstring system_program(std::wstring_view file) {
    std::wstring folder(MAX_PATH, L'\0');
    const UINT length = GetSystemDirectoryW(folder.data(), MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    folder.resize(length);
    return folder + L'\\' + std::wstring(file);
}

} // namespace veldra::os
