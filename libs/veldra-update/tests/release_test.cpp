/*
 * Tests verify_release and UpdateError::text with notes signed on the spot. payload_with builds a
 * good payload with one member changed or added, verify signs it with a fixed key and reads it
 * back, and the tests look at the fields or at the kind and label of the error. Because the
 * signature is good on that path, a refusal comes from parsing or from a field rule; the signature
 * test builds its envelopes by hand instead.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "veldra-base/base64.hpp"
#include "veldra-base/records/json.hpp"
#include "veldra-update/release.hpp"

namespace veldra::update {
namespace {

// Computed by a formula so that every run signs with the same key: its bytes are 3, 10, 17 and so
// on.
const Ed25519Key secret = [] {
    Ed25519Key key{};
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return key;
}();
// Has to stay below secret, since objects at namespace scope in one file are initialised in the
// order of their definitions.
const Ed25519Key public_key = ed25519_public_key(secret);

constexpr std::string_view good_sha = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

/// A good payload's members, in order, as key and JSON value.
const std::vector<std::pair<std::string, std::string>> good_members = {
    {"app", R"("halvoria-beta")"},
    {"release", "1795400000"},
    {"version", R"("1.0.1")"},
    {"build", R"("a1b2c3")"},
    {"file", R"("bin/halvoria-1.0.1")"},
    {"size", "4096"},
    {"sha256", R"("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef")"},
    {"notes", R"(["Faster storms","Fairer traps"])"},
    {"date", R"("2026-12-01")"},
};

/// The good payload with one member's value replaced, or one member added at the end.
std::string payload_with(std::string_view key = {}, std::string_view value = {}) {
    // Builds the JSON text by hand so that values can be of a wrong type or out of range. With no
    // key the good payload comes out unchanged, as no member has an empty name.
    std::string text = "{";
    bool replaced = false;
    for (const auto& [name, good] : good_members) {
        const bool changed = name == key;
        replaced |= changed;
        // Before the first member the text holds just the opening brace, so a size above 1 means
        // that a comma is due.
        text += fmt::format("{}\"{}\":{}", text.size() > 1 ? "," : "", name, changed ? value : good);
    }
    // A key that good_members does not have, such as "libraries", is appended as a new member.
    if (!key.empty() && !replaced) text += fmt::format(",\"{}\":{}", key, value);
    return text + "}";
}

std::expected<Release, UpdateError> verify(std::string_view payload) {
    return verify_release(bytes_of(sign_release(payload, secret)), public_key);
}

TEST(ReleaseNote, SignedNoteGivesItsFields) {
    // "channel" is not a field of Release; an unknown member must not make the note invalid.
    const auto release = verify(payload_with("channel", R"("beta")"));
    ASSERT_TRUE(release) << release.error().text();
    EXPECT_EQ(release->app, "halvoria-beta");
    EXPECT_EQ(release->release, 1795400000u);
    EXPECT_EQ(release->file, "bin/halvoria-1.0.1");
    EXPECT_EQ(release->size, 4096u);
    EXPECT_EQ(release->notes, (std::vector<std::string>{"Faster storms", "Fairer traps"}));
    EXPECT_TRUE(release->libraries.empty());

    // The doubled braces are fmt's escape for single ones in the JSON.
    const auto with_libraries = verify(payload_with("libraries", fmt::format(R"([{{"file":"bin/OpenAL32.dll","size":7,)"
                                                                             R"("sha256":"{}"}},{{"file":"zlib1.dll",)"
                                                                             R"("size":9,"sha256":"{}"}}])",
                                                                             good_sha, good_sha)));
    ASSERT_TRUE(with_libraries) << with_libraries.error().text();
    EXPECT_EQ(with_libraries->libraries, (std::vector<ReleaseLibrary>{{"bin/OpenAL32.dll", 7, std::string(good_sha)},
                                                                      {"zlib1.dll", 9, std::string(good_sha)}}));
    EXPECT_EQ(with_libraries->libraries[0].name(), "OpenAL32.dll");
    // The program's 4096 bytes plus libraries of 7 and 9 bytes.
    EXPECT_EQ(with_libraries->total_size(), 4096u + 7 + 9);

    // Leaves out build, notes, date and libraries, the four members that have defaults.
    const auto bare = verify(R"({"app":"halvoria-beta","release":5,"version":"1.0.1","file":"x","size":1,)"
                             R"("sha256":"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"})");
    ASSERT_TRUE(bare) << bare.error().text();
    EXPECT_TRUE(bare->build.empty());
    EXPECT_TRUE(bare->notes.empty());
    EXPECT_TRUE(bare->date.empty());
}

TEST(ReleaseNote, SignatureCoversThePayloadBytes) {
    const std::string payload = payload_with();
    const std::string signature = to_base64(ed25519_sign(secret, bytes_of(payload)));
    const auto envelope = [&](std::string_view body, std::string_view sig) {
        return write_json(Value(Value::Object{{"payload", Value(body)}, {"signature", Value(sig)}}));
    };
    const auto check = [&](const std::string& note) { return verify_release(bytes_of(note), public_key); };

    // The line break after the signature is trimmed before decoding.
    EXPECT_TRUE(check(envelope(payload, signature + "\r\n")));
    // A 64-byte signature encodes to 88 base64 characters, the last two of them "=". Without this
    // padding the decoder must refuse it.
    std::string unpadded = signature;
    while (unpadded.ends_with('='))
        unpadded.pop_back();
    std::string spaced = payload;
    spaced.insert(1, " "); // the same JSON, other bytes
    Ed25519Key other_secret = secret;
    // One flipped bit is enough for another key pair, whose signature public_key must not accept.
    other_secret[0] ^= 1;
    // In turn: a signature without padding, a payload changed after signing, a note signed by
    // another key, and an empty signature. They must be indistinguishable by kind and text.
    for (const std::string& note : {envelope(payload, unpadded), envelope(spaced, signature),
                                    sign_release(payload, other_secret), envelope(payload, "")}) {
        const auto result = check(note);
        ASSERT_FALSE(result) << note;
        EXPECT_EQ(result.error().kind, UpdateError::Kind::Signature);
        EXPECT_EQ(result.error().text(), "Die Update-Datei ist nicht richtig signiert");
    }
}

/// A "libraries" value with one entry for each file, all of this size and hash.
std::string library_list(const std::vector<std::string>& files, std::string_view size = "1",
                         std::string_view sha = good_sha) {
    // The entries of files are JSON values that bring their own quotes, which is why the format
    // puts none around the file.
    std::string text;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Past the count each gets a name of its own, so that the count alone is at fault.
        const std::string file = files.size() >= library_count_limit ? fmt::format("\"lib{}.dll\"", i) : files[i];
        text += fmt::format(R"({}{{"file":{},"size":{},"sha256":"{}"}})", i == 0 ? "" : ",", file, size, sha);
    }
    return "[" + text + "]";
}

TEST(ReleaseNote, BrokenFieldIsNamed) {
    // Each value is JSON text that replaces one member of the good payload, so the label can only
    // come from that member. The longer version has 25 characters, one above its limit, and
    // 536870913 is one byte above 512 MiB. The raw strings keep \n and \t as JSON escapes, which
    // turn into real control characters when parsed.
    const struct {
        std::string_view key;
        std::string value;
        std::string_view label;
    } cases[] = {
        {"app", R"("Halvoria-beta")", "Spielname"},
        {"version", R"("1.0.1-abcdefghijklmnopqrs")", "Version"},
        {"version", R"("1.0 1")", "Version"},
        {"build", R"("a-b")", "Build"},
        {"file", R"("../halvoria")", "Dateipfad"},
        {"file", R"("bin//halvoria")", "Dateipfad"},
        {"file", R"("/bin/halvoria")", "Dateipfad"},
        {"file", R"("bin/")", "Dateipfad"},
        {"size", "0", "Größe"},
        {"size", "536870913", "Größe"},
        {"sha256", R"("0123456789ABCDEF0123456789abcdef0123456789abcdef0123456789abcdef")", "Prüfsumme"},
        {"notes", R"(["1","2","3","4","5","6","7","8","9","10","11","12","13"])", "Hinweise"},
        {"notes", R"(["line\nbreak"])", "Hinweise"},
        {"date", R"("1\t2")", "Datum"},
        // Only DLLs, each once however written, each with a good path, size and hash.
        {"libraries", library_list({R"("halvoria.exe.update")"}), "Bibliotheken"},
        {"libraries", library_list({R"("veldra.toml")"}), "Bibliotheken"},
        {"libraries", library_list({R"("bin/.dll")"}), "Bibliotheken"},
        {"libraries", library_list({R"("a/zlib1.dll")", R"("b/ZLIB1.DLL")"}), "Bibliotheken"},
        {"libraries", library_list({R"("../zlib1.dll")"}), "Bibliotheken"},
        {"libraries", library_list({R"("zlib1.dll")"}, "0"), "Bibliotheken"},
        {"libraries", library_list({R"("zlib1.dll")"}, "536870913"), "Bibliotheken"},
        {"libraries", library_list({R"("zlib1.dll")"}, "1", std::string(64, 'A')), "Bibliotheken"},
        {"libraries", library_list(std::vector<std::string>(65, R"("zlib1.dll")")), "Bibliotheken"},
    };
    for (const auto& [key, value, label] : cases) {
        const auto result = verify(payload_with(key, value));
        ASSERT_FALSE(result) << key << " " << value;
        // Comparing the whole error also pins the kind, Invalid, and not just the label.
        EXPECT_EQ(result.error(), UpdateError::invalid(std::string(label))) << key << " " << value;
    }
    // Exactly at the limit: six characters up to the hyphen and 18 letters.
    EXPECT_EQ(verify(payload_with("version", R"("1.0.1-abcdefghijklmnopqr")"))->version.size(), 24u);
    EXPECT_TRUE(verify(payload_with()));
    // 64 libraries are still allowed. The empty names do not matter, because library_list makes up
    // its own from that count on.
    EXPECT_TRUE(verify(payload_with("libraries", library_list(std::vector<std::string>(64, std::string())))));
}

TEST(ReleaseNote, MalformedJsonIsInvalid) {
    // In turn: no JSON at all, an envelope without a signature, a payload that holds "app" twice,
    // and one with a negative release. substr(1) drops the second opening brace so that the two
    // pieces join into one object. The last two are correctly signed, so the failure lies in
    // reading the payload.
    for (const std::string& note : {std::string("not json"), std::string(R"({"payload":"{}"})"),
                                    sign_release(R"({"app":"halvoria-beta",)" + payload_with().substr(1), secret),
                                    sign_release(R"({"app":"halvoria-beta","release":-1})", secret)}) {
        const auto result = verify_release(bytes_of(note), public_key);
        ASSERT_FALSE(result) << note;
        EXPECT_EQ(result.error().kind, UpdateError::Kind::Invalid) << note;
    }
}

TEST(ReleaseNote, ErrorTextsAreGerman) {
    EXPECT_EQ(UpdateError::network("timeout").text(), "Netzwerk: timeout");
    EXPECT_EQ(UpdateError::invalid("Datum").text(), "Die Update-Datei ist ungültig: Datum");
    // This kind has no factory function, so the error is built directly.
    EXPECT_EQ((UpdateError{UpdateError::Kind::ReadOnly, "denied"}).text(),
              "Der Spielordner ist schreibgeschützt (denied)");
}

} // namespace
} // namespace veldra::update
