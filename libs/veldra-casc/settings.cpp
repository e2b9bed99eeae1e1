/*
 * Works out where the installation, cache, listfile, definitions and key file lie, from a TOML
 * file, environment variables and defaults. The two entry points that search for a settings file
 * hand it to `load_file`, or pass empty settings to `resolve` when there is none. `load_file`
 * parses the texts, turns them into paths and also ends in `resolve`, so precedence and the check
 * on the cache folder stand in one place. No state is kept between calls.
 */
#include "veldra-casc/settings.hpp"

#include "veldra-base/environment.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/os/desktop.hpp"
#include "veldra-base/records/toml.hpp"
#include "veldra-base/text.hpp"
#include "veldra-casc/discovery.hpp"

#include <fmt/format.h>

#include <utility>

namespace veldra::casc {
namespace {

/// `SettingsFile` before its texts become paths.
struct SettingsText {
    std::optional<std::string> wow_dir;
    std::optional<std::string> product;
    std::optional<std::string> locale;
    std::optional<std::string> keyfile;
    std::optional<std::string> listfile;
    std::optional<std::string> dbd_dir;
    std::optional<std::string> cache_dir;

    static Record<SettingsText> record() {
        using Self = SettingsText;
        return Record<Self>("SettingsFile", {field<&Self::wow_dir>("wow_dir"), field<&Self::product>("product"),
                                             field<&Self::locale>("locale"), field<&Self::keyfile>("keyfile"),
                                             field<&Self::listfile>("listfile"), field<&Self::dbd_dir>("dbd_dir"),
                                             field<&Self::cache_dir>("cache_dir")})
            .deny_unknown();
    }

    // Paths stay as relative as they were written; `resolve` joins them to the root later. Product
    // and locale are plain names and pass through unchanged.
    [[nodiscard]] SettingsFile with_paths() const {
        return {.wow_dir = wow_dir.transform(path_from_text),
                .product = product,
                .locale = locale,
                .keyfile = keyfile.transform(path_from_text),
                .listfile = listfile.transform(path_from_text),
                .dbd_dir = dbd_dir.transform(path_from_text),
                .cache_dir = cache_dir.transform(path_from_text)};
    }
};

/// An empty variable counts as unset.
std::optional<std::string> env_setting(std::string_view name) {
    const auto value = env_text(name);
    return value && !value->empty() ? value : std::nullopt;
}

// A variable that is set but is not valid UTF-8 is passed over, and the file's value stands.
std::optional<std::string> overridden(std::string_view variable, std::optional<std::string> from_file) {
    const auto value = env_setting(variable);
    return value && is_utf8(*value) ? value : from_file;
}

/// A flavour folder, such as `_retail_`, lies directly below the installation's root.
Path installation_root(const Path& wow_dir) {
    // With `/games/wow/_retail_` the result is `/games/wow`; a last component without the
    // underscore is taken to be the root already.
    if (!path_text(last_component(wow_dir)).starts_with('_')) return wow_dir;
    const Path parent = parent_folder(wow_dir);
    std::error_code unknown;
    // A bare relative `_retail_` has no parent in its text, so the working folder is its root.
    return parent.empty() ? std::filesystem::current_path(unknown) : parent;
}

// The slash added to both sides keeps `/games/wow-cache` from counting as inside `/games/wow`,
// while a folder still counts as inside itself.
bool lies_inside(const Path& path, const Path& folder) {
    return (path_key(path) + '/').starts_with(std::string(trim_end(path_key(folder), "/")) + '/');
}

} // namespace

// The first file found decides. If it cannot be loaded, its error is returned and the later
// choices are not tried.
CascResult<StorageSettings> StorageSettings::for_product(std::string_view name) {
    if (const auto file = find_settings_file()) return load_file(*file);
    const Path user_dir = os::user_data_dir(name);
    if (is_file(user_dir / settings_file_name)) return load_file(user_dir / settings_file_name);
    // With no file at all, the per-user folder becomes the root, so the default cache lands below
    // it.
    return resolve({}, user_dir);
}

// The working folder is determined before the search, so failing to get it is an error even where
// a settings file could be found.
CascResult<StorageSettings> StorageSettings::from_working_dir() {
    std::error_code code;
    const Path working_dir = std::filesystem::current_path(code);
    if (code) return std::unexpected(CascError::io({code}));
    if (const auto file = find_settings_file()) return load_file(*file);
    return resolve({}, working_dir);
}

CascResult<StorageSettings> StorageSettings::load_file(const Path& path) {
    const auto text = read_text_file(path);
    if (!text) return std::unexpected(CascError::io(text.error()));
    const auto file = from_toml<SettingsText>(*text);
    if (!file) return malformed(fmt::format("{}: {}", path_text(path), file.error()));
    // Relative paths count from the folder that holds the file, not from the working folder:
    // `cache_dir = "cache"` in `/home/me/veldra.toml` means `/home/me/cache`.
    return resolve(file->with_paths(), path.parent_path());
}

CascResult<StorageSettings> StorageSettings::resolve(SettingsFile file, Path root) {
    // Joining with an absolute path yields that path alone, so absolute settings are unaffected by
    // the root.
    const auto from_root = [&](const Path& path) { return root / path; };
    // The environment wins over the file. Its path is not joined to the root, so a relative one
    // counts from the working folder.
    auto wow_dir = env_setting("WOW_DIR").transform(path_from_text);
    if (!wow_dir) wow_dir = file.wow_dir.transform(from_root);
    if (!wow_dir) {
        return std::unexpected(CascError::no_wow_installation(
            fmt::format("WoW path not configured: set the WOW_DIR environment variable or `wow_dir` in {} "
                        "(see veldra.example.toml)",
                        path_text(root / settings_file_name))));
    }
    const Path cache_dir = root / file.cache_dir.value_or("cache");
    // The comparison uses the installation's root rather than `wow_dir` itself: with
    // `/games/wow/_retail_` configured, a cache at `/games/wow/cache` is refused too.
    if (lies_inside(cache_dir, installation_root(*wow_dir))) {
        return malformed(fmt::format("cache_dir '{}' lies inside the WoW installation - Veldra never writes there",
                                     path_text(cache_dir)));
    }
    // The defaults for the listfile and the definitions hang below `cache_dir`, so moving the
    // cache moves them along unless they are set themselves.
    return StorageSettings{
        .root = root,
        .wow_dir = *wow_dir,
        .listfile = file.listfile.transform(from_root).value_or(cache_dir / "listfile" / "community-listfile.csv"),
        .dbd_dir = file.dbd_dir.transform(from_root).value_or(cache_dir / "wowdbdefs" / "definitions"),
        .cache_dir = cache_dir,
        .product = overridden("VELDRA_PRODUCT", std::move(file.product)),
        .locale = overridden("VELDRA_LOCALE", std::move(file.locale)),
        .keyfile = file.keyfile.transform(from_root)};
}

// The values are matched by position, so their order must follow the members of `StorageOptions`.
// Settings opened this way always name a repair folder, below the cache.
StorageOptions StorageSettings::open_options() const {
    return {wow_dir, product, locale, keyfile, cache_dir / "repair"};
}

// For comparing only: the lower-cased text may name no existing file on a case-sensitive file
// system.
std::string path_key(const Path& path) {
    return to_lower(replace_all(path_text(path), "\\", "/"));
}

} // namespace veldra::casc
