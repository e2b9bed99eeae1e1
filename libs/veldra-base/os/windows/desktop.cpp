#include "veldra-base/os/desktop.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "veldra-base/os/native.hpp"
#include "veldra-base/os/process.hpp"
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

/// Set for a copy of the program started only to show an error box: the box's caption and its text.
constexpr std::string_view box_caption_variable = "VELDRA_ERROR_BOX_CAPTION";
constexpr std::string_view box_text_variable = "VELDRA_ERROR_BOX_TEXT";

constexpr UINT error_box_style = MB_OK | MB_ICONERROR | MB_SETFOREGROUND;

/// In such a copy, the box is all that runs: it is shown before the program's own start, which ends with it, with
/// status 0 once the player has closed it.
const bool is_error_box_copy = [] {
    const auto caption = environment_variable(std::string(box_caption_variable));
    if (!caption) return false;
    const std::wstring text = widen(environment_variable(std::string(box_text_variable)).value_or(""));
    const int closed = MessageBoxW(nullptr, text.c_str(), widen(*caption).c_str(), error_box_style);
    ExitProcess(closed != 0 ? 0 : 1);
}();

/// Set for a copy of the program started only to show the folder dialog: the dialog's title. The copy writes the
/// chosen folder in UTF-8 to its standard output and ends with status 0, or with status 1 when the dialog was
/// cancelled.
constexpr std::string_view folder_title_variable = "VELDRA_FOLDER_DIALOG_TITLE";

std::optional<std::filesystem::path> folder_from_dialog(std::string_view title) {
    const bool initialised = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    auto folder = show_folder_dialog(widen(title));
    if (initialised) CoUninitialize();
    return folder;
}

/// In such a copy the dialog is all that runs, as with the error box.
const bool is_folder_dialog_copy = [] {
    const auto title = environment_variable(std::string(folder_title_variable));
    if (!title) return false;
    const auto folder = folder_from_dialog(*title);
    if (!folder) ExitProcess(1);
    const std::string text = narrow(folder->native());
    DWORD written = 0;
    const bool whole = WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()),
                                 &written, nullptr) != 0 &&
                       written == text.size();
    // A folder that did not arrive whole is no answer: the caller then asks again in its own process.
    ExitProcess(whole ? 0 : 2);
}();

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
    // Under Wine, a box above another window of its own process stays black, whichever thread shows it: the game's
    // window is up when it fails. A copy of the program, which has no window of its own, shows the box instead, and
    // this thread waits until the player has closed it.
    if (const auto program = program_path()) {
        const auto shown = run_process({.program = *program,
                                        .environment = {{std::string(box_caption_variable), std::string(caption)},
                                                        {std::string(box_text_variable), std::string(text)}}});
        // Any other status is a copy that ended before its box, which is then shown here.
        if (shown && (shown->exit_code == 0 || shown->exit_code == 1)) return shown->exit_code == 0;
    }
    return MessageBoxW(nullptr, widen(text).c_str(), widen(caption).c_str(), error_box_style) != 0;
}

IoResult<std::optional<std::filesystem::path>> pick_folder(std::string_view title) {
    // Under Wine the dialog stays black above the game's window, as the error box does (above): a copy of the program
    // shows it instead.
    if (const auto program = program_path()) {
        const auto shown = run_process(
            {.program = *program, .environment = {{std::string(folder_title_variable), std::string(title)}}});
        if (shown && shown->exit_code == 1) return std::nullopt;
        if (shown && shown->exit_code == 0 && !shown->output.empty())
            return std::filesystem::path(widen(shown->output));
    }
    return folder_from_dialog(title);
}

} // namespace veldra::os
