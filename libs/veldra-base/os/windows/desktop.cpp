#include "veldra-base/os/desktop.hpp"

#include <array>

#include "veldra-base/os/native.hpp"
#include "veldra-base/os/windows/win32.hpp"

#include <objbase.h>
#include <shobjidl.h>
#include <wrl/client.h>

namespace veldra::os {
namespace {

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

} // namespace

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
