/*
 * Reads, checks and writes signed release notes. verify_release unwraps a JSON envelope, verifies
 * the signature over the payload string as it was carried, and only then parses that string into a
 * Release and runs check() on it; the first stage that fails ends the call with its UpdateError.
 * check() goes through the fields with the helpers of the unnamed namespace. sign_release builds
 * the same envelope from a payload and a secret key.
 */
#include "veldra-update/release.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "veldra-base/base64.hpp"
#include "veldra-base/records/json.hpp"
#include "veldra-base/text.hpp"

namespace veldra::update {
namespace {

constexpr std::size_t app_length_limit = 32;
constexpr std::size_t version_length_limit = 24;
constexpr std::size_t build_length_limit = 64;
constexpr std::size_t file_length_limit = 160;
// 32 bytes at two hexadecimal digits each.
constexpr std::size_t sha256_length = 64;
constexpr std::size_t note_count_limit = 12;
// Compared with char_count, whereas the other length limits are compared with size() and so count
// bytes.
constexpr std::size_t note_length_limit = 240;
constexpr std::size_t date_length_limit = 32;

struct Signed {
    std::string payload;
    std::string signature;
};

// The pointer only selects the overload by type and is never read. Neither field is defaulted, so
// an envelope without a signature fails as malformed, before any key is used.
Record<Signed> record_of(const Signed*) {
    return {"Signed", {field<&Signed::payload>("payload"), field<&Signed::signature>("signature")}};
}

// The cast keeps bytes above 127 from arriving as negative values. An empty text passes, so
// callers that need content test for it themselves.
bool every_char(std::string_view text, auto allowed) {
    return std::ranges::all_of(text, [&](char c) { return allowed(static_cast<unsigned char>(c)); });
}

bool has_control(std::string_view text) {
    std::size_t offset = 0;
    // Relies on next_char moving offset past the character it returns.
    while (offset < text.size()) {
        if (is_control(next_char(text, offset))) return true;
    }
    return false;
}

bool valid_app(std::string_view app) {
    return !app.empty() && app.size() <= app_length_limit &&
           every_char(app, [](unsigned char c) { return (c >= 'a' && c <= 'z') || is_ascii_digit(c) || c == '-'; });
}

bool valid_version(std::string_view version) {
    return !version.empty() && version.size() <= version_length_limit && every_char(version, [](unsigned char c) {
        return is_ascii_alphanumeric(c) || c == '+' || c == '-' || c == '.';
    });
}

// Walks the segments between slashes. Refusing empty ones rules out a leading, trailing or doubled
// slash, and refusing ".." keeps the path from climbing. For "bin//x" the second segment starts
// and ends at offset 4, is empty, and fails.
bool valid_file(std::string_view file) {
    if (file.empty() || file.size() > file_length_limit) return false;
    std::size_t start = 0;
    while (true) {
        // Without a further slash find gives npos, which min turns into the end of the text, so
        // the last segment passes through the same checks.
        const std::size_t end = std::min(file.find('/', start), file.size());
        const std::string_view segment = file.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (!every_char(segment,
                        [](unsigned char c) { return is_ascii_alphanumeric(c) || c == '-' || c == '.' || c == '_'; }))
            return false;
        if (end == file.size()) return true;
        // For "bin/" this makes start equal to the size, and the next round refuses the empty last
        // segment.
        start = end + 1;
    }
}

bool valid_sha256(std::string_view sha256) {
    return sha256.size() == sha256_length &&
           every_char(sha256, [](unsigned char c) { return is_ascii_digit(c) || (c >= 'a' && c <= 'f'); });
}

bool valid_size(std::uint64_t size) {
    return size != 0 && size <= largest_release;
}

/// Each a plain DLL name, so that no note can place anything else beside the program (its own file, the update's
/// files, settings), and no two the same file on a system that ignores case.
bool valid_libraries(const std::vector<ReleaseLibrary>& libraries) {
    if (libraries.size() > library_count_limit) return false;
    std::vector<std::string> names;
    for (const ReleaseLibrary& library : libraries) {
        if (!valid_file(library.file) || !valid_size(library.size) || !valid_sha256(library.sha256)) return false;
        // Compares the last path segment in lower case: "a/zlib1.dll" and "b/ZLIB1.DLL" would land
        // on the same file and are refused as duplicates.
        std::string name = ascii_lower(library.name());
        // A name of four characters that ends in ".dll" has nothing before the extension.
        if (!name.ends_with(".dll") || name.size() == 4 || std::ranges::find(names, name) != names.end()) return false;
        names.push_back(std::move(name));
    }
    return true;
}

bool valid_notes(const std::vector<std::string>& notes) {
    return notes.size() <= note_count_limit && std::ranges::all_of(notes, [](const std::string& note) {
               return char_count(note) <= note_length_limit && !has_control(note);
           });
}

} // namespace

static Record<ReleaseLibrary> record_of(const ReleaseLibrary*) {
    return {"ReleaseLibrary",
            {field<&ReleaseLibrary::file>("file"), field<&ReleaseLibrary::size>("size"),
             field<&ReleaseLibrary::sha256>("sha256")}};
}

// Members marked defaulted() may be absent from the payload and then stay empty; check() accepts
// them empty too.
static Record<Release> record_of(const Release*) {
    return {"Release",
            {field<&Release::app>("app"), field<&Release::release>("release"), field<&Release::version>("version"),
             field<&Release::build>("build").defaulted(), field<&Release::file>("file"), field<&Release::size>("size"),
             field<&Release::sha256>("sha256"), field<&Release::notes>("notes").defaulted(),
             field<&Release::date>("date").defaulted(), field<&Release::libraries>("libraries").defaulted()}};
}

std::string ReleaseLibrary::name() const {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so "zlib1.dll" is kept whole
    // while "bin/OpenAL32.dll" gives "OpenAL32.dll".
    return file.substr(file.rfind('/') + 1);
}

// Cannot overflow once check() has passed: at most 65 files of up to 512 MiB each, 32.5 GiB
// together.
std::uint64_t Release::total_size() const {
    std::uint64_t total = size;
    for (const ReleaseLibrary& library : libraries)
        total += library.size;
    return total;
}

std::optional<UpdateError> Release::check() const {
    if (!valid_app(app)) return UpdateError::invalid("Spielname");
    if (!valid_version(version)) return UpdateError::invalid("Version");
    if (build.size() > build_length_limit ||
        !every_char(build, [](unsigned char c) { return is_ascii_alphanumeric(c); }))
        return UpdateError::invalid("Build");
    if (!valid_file(file)) return UpdateError::invalid("Dateipfad");
    if (!valid_size(size)) return UpdateError::invalid("Größe");
    if (!valid_sha256(sha256)) return UpdateError::invalid("Prüfsumme");
    if (!valid_notes(notes)) return UpdateError::invalid("Hinweise");
    if (date.size() > date_length_limit || has_control(date)) return UpdateError::invalid("Datum");
    if (!valid_libraries(libraries)) return UpdateError::invalid("Bibliotheken");
    return std::nullopt;
}

std::string UpdateError::text() const {
    switch (kind) {
    case Kind::Network: return fmt::format("Netzwerk: {}", detail);
    case Kind::Signature: return "Die Update-Datei ist nicht richtig signiert";
    case Kind::Invalid: return fmt::format("Die Update-Datei ist ungültig: {}", detail);
    case Kind::Size: return "Die geladene Datei hat nicht die angekündigte Größe";
    case Kind::Checksum: return "Die geladene Datei stimmt nicht mit der signierten Prüfsumme überein";
    case Kind::ReadOnly: return fmt::format("Der Spielordner ist schreibgeschützt ({})", detail);
    case Kind::Io: return detail;
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return detail;
}

std::expected<Release, UpdateError> verify_release(ByteView note, const Ed25519Key& key) {
    auto envelope = from_json<Signed>(text_of(note));
    if (!envelope) return std::unexpected(UpdateError::invalid(envelope.error()));
    // Trimming lets a signature that ends in a line break through; the payload itself must stay
    // untouched, as its bytes are what was signed.
    const auto signature = from_base64(trim(envelope->signature));
    // Text that is not valid base64 and a signature that does not match give the same error.
    if (!signature || !ed25519_verify(key, bytes_of(envelope->payload), *signature))
        return std::unexpected(UpdateError{UpdateError::Kind::Signature, {}});
    auto release = from_json<Release>(envelope->payload);
    if (!release) return std::unexpected(UpdateError::invalid(release.error()));
    if (auto broken = release->check()) return std::unexpected(std::move(*broken));
    return std::move(*release);
}

// Signs the payload without parsing or checking it, so a broken one is signed as well and is
// refused on reading.
std::string sign_release(std::string_view payload, const Ed25519Key& secret_key) {
    const Ed25519Signature signature = ed25519_sign(secret_key, bytes_of(payload));
    return write_json(Value(Value::Object{{"payload", Value(payload)}, {"signature", Value(to_base64(signature))}}));
}

} // namespace veldra::update
