#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "veldra-base/bytes.hpp"
#include "veldra-base/crypto.hpp"
#include "veldra-base/io_error.hpp"

// The signed release note that an update channel publishes, and the updater's failures. Safe from any thread.

namespace veldra::update {

/// Largest program file a note may announce.
constexpr std::uint64_t largest_release = 512ull << 20;

struct UpdateError {
    enum class Kind : std::uint8_t { Network, Signature, Invalid, Size, Checksum, ReadOnly, Io };

    Kind kind = Kind::Invalid;
    /// The client's, reader's or file system's text, or a field label.
    std::string detail;

    static UpdateError network(std::string text) { return {Kind::Network, std::move(text)}; }
    static UpdateError invalid(std::string text) { return {Kind::Invalid, std::move(text)}; }
    static UpdateError io(const IoError& error) { return {Kind::Io, error.message()}; }

    /// German, for the log lines of the check.
    [[nodiscard]] std::string text() const;

    bool operator==(const UpdateError&) const = default;
};

/// A library that the program loads from its own folder, shipped with the release and placed beside the program
/// under the last segment of its path.
struct ReleaseLibrary {
    /// Relative to the channel address.
    std::string file;
    std::uint64_t size = 0;
    /// Lower-case hexadecimal.
    std::string sha256;

    /// The file name beside the program.
    [[nodiscard]] std::string name() const;

    bool operator==(const ReleaseLibrary&) const = default;
};

/// Most libraries a release may carry.
constexpr std::size_t library_count_limit = 64;

struct Release {
    std::string app;
    std::uint64_t release = 0;
    std::string version;
    std::string build;
    /// Relative to the channel address.
    std::string file;
    std::uint64_t size = 0;
    /// Lower-case hexadecimal.
    std::string sha256;
    std::vector<std::string> notes;
    std::string date;
    /// Replaced or added beside the program together with it; a program that knows no libraries takes the program
    /// file alone.
    std::vector<ReleaseLibrary> libraries;

    /// Bytes of the program and its libraries.
    [[nodiscard]] std::uint64_t total_size() const;

    /// The first broken field rule, as `Invalid` with the field's label.
    [[nodiscard]] std::optional<UpdateError> check() const;
};

/// Label of the channel address in an `Invalid` error.
constexpr std::string_view address_label = "Adresse der Seite";

/// Parses the envelope, checks the signature over the payload's bytes, then parses and checks the payload. Nothing of
/// the note is trusted before the signature holds.
std::expected<Release, UpdateError> verify_release(ByteView note, const Ed25519Key& key);

/// The envelope around a payload: what the maker's signing script and a test channel write.
std::string sign_release(std::string_view payload, const Ed25519Key& secret_key);

} // namespace veldra::update
