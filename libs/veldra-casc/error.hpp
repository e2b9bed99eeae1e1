#pragma once

#include "veldra-base/io_error.hpp"

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace veldra::casc {

/// Why a storage operation failed. Callers test `kind()` and otherwise show `message()`.
class CascError {
public:
    enum class Kind : std::uint8_t {
        Io,
        InvalidMagic,
        InvalidFormat,
        KeyNotFound,
        UnsupportedVersion,
        EncryptionKeyMissing,
        DecompressionFailed,
        ChecksumMismatch,
        NoWowInstallation,
        FileDataIdNotFound,
        PathNotInListfile,
        NotDownloaded,
        InstallChanging,
    };

    static CascError io(const IoError& error);
    static CascError invalid_magic(std::string_view expected, std::string_view found);
    static CascError invalid_format(std::string_view description);
    static CascError key_not_found(std::string_view key_kind, std::string_view key);
    static CascError unsupported_version(std::uint32_t version);
    static CascError encryption_key_missing(std::string_view description);
    static CascError decompression_failed(std::string_view description);
    static CascError checksum_mismatch(std::string_view expected, std::string_view actual);
    static CascError no_wow_installation(std::string_view description);
    static CascError file_data_id_not_found(std::uint32_t file_id);
    static CascError path_not_in_listfile(std::string_view path);
    static CascError not_downloaded(std::uint32_t file_id);
    static CascError install_changing(std::string_view description);

    [[nodiscard]] Kind kind() const { return kind_; }

    /// The English display text.
    [[nodiscard]] const std::string& message() const { return message_; }

private:
    CascError(Kind kind, std::string message);

    Kind kind_;
    std::string message_;
};

template <class T>
using CascResult = std::expected<T, CascError>;

/// Shorthand for the commonest failure of a reader.
inline std::unexpected<CascError> malformed(std::string_view description) {
    return std::unexpected(CascError::invalid_format(description));
}

/// For files that the installation itself names: a missing one means that the launcher is rewriting
/// the installation, so it becomes `InstallChanging`. Every other fault stays `Io`.
CascError io_error_with_context(std::string_view context, const IoError& error);

} // namespace veldra::casc
