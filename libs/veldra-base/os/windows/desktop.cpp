#include "veldra-base/os/desktop.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "veldra-base/os/native.hpp"
#include "veldra-base/os/windows/win32.hpp"

#include <objbase.h>
#include <shobjidl.h>
#include <wrl/client.h>

namespace veldra::os {
namespace {

/// The longest path, in UTF-16 units.
constexpr DWORD longest_path = 32768;

using Microsoft::WRL::ComPtr;

std::optional<std::filesystem::path> show_folder_dialog(const std::wstring& title) {
    ComPtr<IFileOpenDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog)))) {
        return std::nullopt;
    }
    dialog->SetOptions(FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR);
    dialog->SetTitle(title.c_str());

    ComPtr<IShellItem> chosen;
    wchar_t* name = nullptr;
    if (FAILED(dialog->Show(nullptr)) || FAILED(dialog->GetResult(&chosen)) ||
        FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &name))) {
        return std::nullopt;
    }
    const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> owned(name, CoTaskMemFree);
    return name;
}

/// `wide` in a code page, with the system's nearest characters or without them.
std::string in_code_page(const std::wstring& wide, UINT code_page, DWORD flags) {
    const auto units = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(code_page, flags, wide.data(), units, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(code_page, flags, wide.data(), units, text.data(), length, nullptr, nullptr);
    return text;
}

} // namespace

std::vector<std::string> other_spellings(std::string_view text) {
    std::vector<std::wstring> wide_forms{widen(text)};
    std::wstring short_form(longest_path, L'\0');
    short_form.resize(GetShortPathNameW(wide_forms.front().c_str(), short_form.data(), longest_path));
    if (!short_form.empty() && short_form.size() < longest_path) wide_forms.push_back(std::move(short_form));

    std::vector<std::string> spellings;
    const auto add = [&](std::string spelling) {
        if (!spelling.empty() && spelling != text && std::ranges::find(spellings, spelling) == spellings.end())
            spellings.push_back(std::move(spelling));
    };
    for (const std::wstring& wide : wide_forms) {
        add(narrow(wide));
        for (const UINT code_page : {GetACP(), GetOEMCP()}) {
            add(in_code_page(wide, code_page, 0));
            add(in_code_page(wide, code_page, WC_NO_BEST_FIT_CHARS));
        }
    }
    return spellings;
}

Command native::browser_command(std::string address) {
    return {system_program(L"rundll32.exe"), {"url.dll,FileProtocolHandler", std::move(address)}};
}

std::optional<std::string> user_locale() {
    std::array<wchar_t, LOCALE_NAME_MAX_LENGTH> name{};
    const LCID language = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    if (LCIDToLocaleName(language, name.data(), LOCALE_NAME_MAX_LENGTH, 0) == 0) return std::nullopt;
    return narrow(name.data());
}

std::optional<bool> show_system_error_box(std::string_view caption, std::string_view text) {
    return MessageBoxW(nullptr, widen(text).c_str(), widen(caption).c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND) !=
           0;
}

std::optional<std::filesystem::path> pick_folder(std::string_view title) {
    const bool initialised = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    auto folder = show_folder_dialog(widen(title));
    if (initialised) CoUninitialize();
    return folder;
}

} // namespace veldra::os
