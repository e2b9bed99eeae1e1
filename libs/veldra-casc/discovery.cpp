/*
 * Finds the game's installation and the program's own settings file, and writes the one into the
 * other. Registry answers and guessed folders all pass through `check_install_dir`, which climbs
 * to the folder holding `.build.info` and from there settles on the flavour folder or a reason for
 * refusal. The settings side climbs in a similar way, from the working folder and then from the
 * program's; `data_root` builds on that search, and `remember_wow_dir` on `data_root`.
 */
#include "veldra-casc/discovery.hpp"

#include "veldra-base/files.hpp"
#include "veldra-base/os/desktop.hpp"
#include "veldra-base/os/file.hpp"
#include "veldra-base/os/process.hpp"
#include "veldra-base/records/toml.hpp"
#include "veldra-base/text.hpp"
#include "veldra-base/try.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace veldra::casc {
namespace {

constexpr std::string_view retail_flavor = "_retail_";

/// A player may pick a folder this many levels below the installation's root.
constexpr int max_pick_depth = 5;

struct RegistryValue {
    const char* key;
    const char* name;
};

// Tried in this order, and the first that leads to a usable installation wins. `WOW6432Node` is
// where 64-bit Windows keeps the entries of 32-bit programs.
constexpr RegistryValue registry_values[] = {
    {R"(HKLM\SOFTWARE\WOW6432Node\Microsoft\Windows\CurrentVersion\Uninstall\World of Warcraft)", "InstallLocation"},
    {R"(HKLM\SOFTWARE\WOW6432Node\Blizzard Entertainment\World of Warcraft)", "InstallPath"},
    {R"(HKLM\SOFTWARE\Blizzard Entertainment\World of Warcraft)", "InstallPath"},
};

constexpr std::string_view usual_drives = "CDEFGHIJK";
constexpr std::string_view usual_folders[] = {
    R"(Program Files (x86)\World of Warcraft)",
    R"(Program Files\World of Warcraft)",
    R"(World of Warcraft)",
    R"(Games\World of Warcraft)",
    R"(Spiele\World of Warcraft)",
    R"(Battle.net\World of Warcraft)",
    R"(Blizzard\World of Warcraft)",
};

std::optional<Path> find_in_or_above(Path folder) {
    for (; !folder.empty(); folder = folder.parent_path()) {
        if (is_file(folder / settings_file_name)) return folder / settings_file_name;
        // The parent of a root such as `C:\` is that root again, so without this stop the loop
        // would never end. A relative path ends at the empty one instead.
        if (!folder.has_relative_path()) break;
    }
    return std::nullopt;
}

InstallCheck retail_folder_of(const Path& root) {
    if (is_folder(root / retail_flavor)) return root / retail_flavor;
    return std::unexpected(InstallProblem{InstallProblem::Kind::NoRetail});
}

/// `child` lies directly below `root`, on the way down to the folder that was picked.
InstallCheck check_child(const Path& root, const Path& child) {
    const std::string name = path_text(last_component(child));
    if (equals_ignore_ascii_case(name, retail_flavor)) return child;
    // `_classic_` is reported as another flavour, whereas `Data` falls through to the retail
    // folder beside it. The length test keeps out `_` and `__`, which have no name between the
    // underscores.
    if (name.size() >= 3 && name.starts_with('_') && name.ends_with('_')) {
        return std::unexpected(InstallProblem{InstallProblem::Kind::OtherFlavor, name});
    }
    return retail_folder_of(root);
}

std::unexpected<CascError> unparsable(const Path& file, std::string_view reason) {
    return malformed(fmt::format("{}: {}", path_text(file), reason));
}

/// Only a file that is not there reads as empty: one that is merely unreadable still holds the player's settings.
CascResult<Value::Object> read_settings_table(const Path& file) {
    const auto text = read_text_file(file);
    // Must come before the general test below, which would turn a missing file into an error and
    // so keep the first settings file from ever being created.
    if (!text && text.error().not_found()) return {};
    if (!text) return std::unexpected(CascError::io(text.error()));
    const auto document = parse_toml(*text);
    if (!document) return unparsable(file, document.error());
    // The top level of a TOML document is always a table, hence no test before the dereference.
    return *document->as_object();
}

} // namespace

std::optional<Path> find_settings_file() {
    std::error_code unknown;
    // If the working folder cannot be told, this overload returns an empty path rather than
    // throwing; the search then ends at once and the program's folder gets its turn.
    if (auto file = find_in_or_above(std::filesystem::current_path(unknown))) return file;
    const auto program = os::program_path();
    return program ? find_in_or_above(program->parent_path()) : std::nullopt;
}

// Searches anew on every call, so the answer can change with the working folder.
Path data_root(std::string_view name) {
    const auto file = find_settings_file();
    return file ? file->parent_path() : os::user_data_dir(name);
}

InstallCheck check_install_dir(const Path& folder) {
    if (is_file(folder / ".build.info")) return retail_folder_of(folder);
    // `child` stays one step below `parent`, so that the flavour can be read from it once the root
    // is found. For a pick of `_retail_\Interface\AddOns` the third round has the root as `parent`
    // and `_retail_` as `child`.
    Path child = folder;
    for (int depth = 1; depth <= max_pick_depth && child.has_relative_path(); ++depth) {
        const Path parent = parent_folder(child);
        if (is_file(parent / ".build.info")) return check_child(parent, child);
        child = parent;
    }
    return std::unexpected(InstallProblem{InstallProblem::Kind::NotWow});
}

std::optional<Path> install_from_registry_output(std::string_view output) {
    const std::string text = lossy_utf8(output);
    for (const std::string_view line : split_lines(text)) {
        const auto halves = split_once(line, "REG_SZ");
        // A line such as `InstallPath    REG_SZ    D:\Games\World of Warcraft\` leaves
        // `D:\Games\World of Warcraft`. Lines without the type, such as the one that repeats the
        // key, leave nothing and are passed over.
        const std::string_view value = halves ? trim_end(trim(halves->second), "\\/") : "";
        if (value.empty()) continue;
        const Path folder = path_from_text(value);
        InstallCheck check = check_install_dir(folder);
        // The launcher registers the flavour that was played last.
        if (!check && check.error().kind == InstallProblem::Kind::OtherFlavor) {
            check = check_install_dir(folder.parent_path());
        }
        // The first line with a value decides; later ones are not looked at, even if its folder
        // proves unusable.
        return check ? std::optional(*check) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<Path> detect_wow_install() {
    if (const auto tool = os::registry_tool()) {
        for (const auto& [key, name] : registry_values) {
            const auto query = os::run_process({.program = *tool, .arguments = {"query", key, "/v", name}});
            // A query that fails and a folder that is refused are treated alike: the next key is
            // tried.
            if (auto found = query ? install_from_registry_output(os::console_text(query->output)) : std::nullopt) {
                return found;
            }
        }
    }
    // A drive without a medium, such as an empty card reader, must not stop the game with a request for a disc.
    const os::QuietMissingMedia quiet;
    // All folders of one drive come before the next drive, so an installation on C: is preferred
    // to one on D:.
    for (const char drive : usual_drives) {
        for (const std::string_view folder : usual_folders) {
            const Path candidate = path_from_text(fmt::format("{}:\\{}", drive, folder));
            // Where drives do not exist this is a bare name, which would be looked for around the working folder.
            if (!candidate.is_absolute()) return std::nullopt;
            if (const InstallCheck check = check_install_dir(candidate)) return *check;
        }
    }
    return std::nullopt;
}

CascResult<Path> remember_wow_dir(std::string_view name, const Path& folder) {
    Path file = data_root(name) / settings_file_name;
    // Returns before anything is written if the file cannot be read or parsed, so its contents are
    // not replaced by a table holding `wow_dir` alone.
    VELDRA_TRY(auto table, read_settings_table(file));
    // Removing the old entry first keeps the key single, since `emplace_back` does not look for
    // one that is already there.
    std::erase_if(table, [](const Value::Member& member) { return member.first == "wow_dir"; });
    table.emplace_back("wow_dir", path_text(folder));

    Value document(std::move(table));
    document.sort_members();
    const auto text = write_toml(document);
    if (!text) return malformed(text.error());
    if (const auto saved = replace_file(file, *text); !saved) return std::unexpected(CascError::io(saved.error()));
    return file;
}

} // namespace veldra::casc
