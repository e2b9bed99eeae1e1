#pragma once

#include <cstdint>
#include <string_view>

// The settings that this program was built with (cmake/BuildSettings.cmake).
namespace halvoria {

/// Twelve lower-case hexadecimal digits that name this build.
extern const std::string_view build_id;

/// Orders releases: a higher stamp is newer. Never 0.
extern const std::uint64_t build_stamp;

/// Domain of the game's own server.
extern const std::string_view service_domain;

/// Ed25519 public key of releases in hexadecimal; empty when no update is accepted.
extern const std::string_view update_key_hex;

} // namespace halvoria
