/*
 * Builds the storage errors, each a kind for code to branch on and a finished sentence for
 * display. The constructor is private, so outside code goes through these factories, which tie
 * each kind to its wording. Arguments survive only as part of the text: a caller that needs the
 * file id or key later must keep it.
 */
#include "veldra-casc/error.hpp"

#include <fmt/format.h>

#include <utility>

namespace veldra::casc {

// Not `explicit`, because the factories return a braced kind and message, which an explicit
// constructor would refuse.
CascError::CascError(Kind kind, std::string message) : kind_(kind), message_(std::move(message)) {}

// The result no longer tells whether the file was missing. Code that cares must ask `not_found()`
// before converting, as `io_error_with_context` does.
CascError CascError::io(const IoError& error) {
    return {Kind::Io, fmt::format("I/O error: {}", error.message())};
}

// Both texts are printed as given, so raw bytes have to be made readable first. The encoding
// parser passes two bytes as hexadecimal: 0x42 0x4C reads "expected EN, found 424C".
CascError CascError::invalid_magic(std::string_view expected, std::string_view found) {
    return {Kind::InvalidMagic, fmt::format("Invalid magic: expected {}, found {}", expected, found)};
}

CascError CascError::invalid_format(std::string_view description) {
    return {Kind::InvalidFormat, fmt::format("Invalid format: {}", description)};
}

CascError CascError::key_not_found(std::string_view key_kind, std::string_view key) {
    return {Kind::KeyNotFound, fmt::format("{} key not found: {}", key_kind, key)};
}

CascError CascError::unsupported_version(std::uint32_t version) {
    return {Kind::UnsupportedVersion, fmt::format("Unsupported version: {}", version)};
}

CascError CascError::encryption_key_missing(std::string_view description) {
    return {Kind::EncryptionKeyMissing, fmt::format("Encryption key missing: {}", description)};
}

CascError CascError::decompression_failed(std::string_view description) {
    return {Kind::DecompressionFailed, fmt::format("Decompression failed: {}", description)};
}

CascError CascError::checksum_mismatch(std::string_view expected, std::string_view actual) {
    return {Kind::ChecksumMismatch, fmt::format("Checksum mismatch: expected {}, actual {}", expected, actual)};
}

CascError CascError::no_wow_installation(std::string_view description) {
    return {Kind::NoWowInstallation, fmt::format("no WoW installation found: {}", description)};
}

CascError CascError::file_data_id_not_found(std::uint32_t file_id) {
    return {Kind::FileDataIdNotFound, fmt::format("FileDataID {} not found in this build", file_id)};
}

CascError CascError::path_not_in_listfile(std::string_view path) {
    return {Kind::PathNotInListfile, fmt::format("path not in listfile: {}", path)};
}

CascError CascError::not_downloaded(std::uint32_t file_id) {
    return {Kind::NotDownloaded, fmt::format("FileDataID {} is not downloaded to this install", file_id)};
}

CascError CascError::install_changing(std::string_view description) {
    return {Kind::InstallChanging,
            fmt::format("install appears to be changing (update in progress?): {}", description)};
}

CascError io_error_with_context(std::string_view context, const IoError& error) {
    // The system's own message is kept behind the context, so the display text still shows which
    // step met the missing file.
    if (error.not_found()) return CascError::install_changing(fmt::format("{}: {}", context, error.message()));
    return CascError::io(error);
}

} // namespace veldra::casc
