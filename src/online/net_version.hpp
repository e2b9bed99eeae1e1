#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Players whose games differ must not meet. Safe from any thread.
namespace halvoria::online {

/// Equal in two games exactly when their builds and built-in courses are. `HALVORIA_DEV_BUILD` replaces the build id.
std::uint32_t net_version();

/// The number for a build text and the built-in level texts in site order.
std::uint32_t net_version_of(std::string_view build, std::span<const std::string_view> levels);

/// "Wettkampf@0123abcd": the name, less any older tag, with the net version.
std::string version_tag(std::string_view name);

} // namespace halvoria::online
