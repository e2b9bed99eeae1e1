#pragma once

#include "veldra-casc/error.hpp"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace veldra::casc {

constexpr std::string_view settings_file_name = "veldra.toml";

/// The first `veldra.toml` in or above the working folder, else in or above the program's folder.
std::optional<std::filesystem::path> find_settings_file();

/// Where saves, logs and caches go: beside the settings file if one is found, else `os::user_data_dir`.
std::filesystem::path data_root(std::string_view name);

/// Why a folder cannot be opened as the installation.
struct InstallProblem {
    enum class Kind : std::uint8_t { NotWow, OtherFlavor, NoRetail };

    Kind kind;
    std::string flavor{}; ///< The other flavour's folder name, for `OtherFlavor`.
};

/// The flavour folder to open, or the reason why there is none.
using InstallCheck = std::expected<std::filesystem::path, InstallProblem>;

/// Judges a folder that is, or lies inside, an installation.
InstallCheck check_install_dir(const std::filesystem::path& folder);

/// The flavour folder named by one answer of the registry query tool, if it names a usable one.
std::optional<std::filesystem::path> install_from_registry_output(std::string_view output);

/// Looks in the registry, then in the usual folders of drives C: to K:. Blocks while it does.
std::optional<std::filesystem::path> detect_wow_install();

/// Stores `folder` as the settings file's `wow_dir`, keeping its other keys. Returns the file's path.
CascResult<std::filesystem::path> remember_wow_dir(std::string_view name, const std::filesystem::path& folder);

} // namespace veldra::casc
