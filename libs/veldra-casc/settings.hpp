#pragma once

#include "veldra-casc/error.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace veldra::casc {

/// What `CascStorage::open` needs to know.
struct StorageOptions {
    std::filesystem::path wow_dir; ///< A flavour folder such as `_retail_`, or the installation root.
    std::optional<std::string> product{};
    std::optional<std::string> locale{};
    std::optional<std::filesystem::path> keyfile{};
    std::optional<std::filesystem::path> repair_dir{}; ///< Without one, nothing is repaired.
};

/// The keys of `veldra.toml`, as written.
struct SettingsFile {
    std::optional<std::filesystem::path> wow_dir{};
    std::optional<std::string> product{};
    std::optional<std::string> locale{};
    std::optional<std::filesystem::path> keyfile{};
    std::optional<std::filesystem::path> listfile{};
    std::optional<std::filesystem::path> dbd_dir{};
    std::optional<std::filesystem::path> cache_dir{};
};

/// `veldra.toml` with the environment's overrides and the defaults applied. Resolving writes nothing.
struct StorageSettings {
    std::filesystem::path root; ///< What the file's relative paths were resolved against.
    std::filesystem::path wow_dir;
    std::filesystem::path listfile;
    std::filesystem::path dbd_dir;
    std::filesystem::path cache_dir; ///< Never inside the installation.
    std::optional<std::string> product;
    std::optional<std::string> locale;
    std::optional<std::filesystem::path> keyfile;

    /// From the nearest settings file, else the one in the per-user folder `name`, else the defaults.
    static CascResult<StorageSettings> for_product(std::string_view name);

    /// From the nearest settings file, else the defaults below the working folder.
    static CascResult<StorageSettings> from_working_dir();

    static CascResult<StorageSettings> load_file(const std::filesystem::path& path);
    static CascResult<StorageSettings> resolve(SettingsFile file, std::filesystem::path root);

    [[nodiscard]] StorageOptions open_options() const;
};

/// The form in which two paths are compared: lower case, with forward slashes.
std::string path_key(const std::filesystem::path& path);

} // namespace veldra::casc
