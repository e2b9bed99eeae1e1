/*
 * Answers the game's web requests and holds the release that is currently out. The fixed paths are
 * tried first, then the release note and the release files by the end of the path, and last the
 * pictures on disk. publish signs a release and puts it in place of the one before, while feedback
 * collects reports for a test to read. The note, the release files and the reports are shared
 * between threads under mutex_.
 */
#include "standin/serve/web_host.hpp"

#include <fmt/format.h>

#include "standin/serve/served_files.hpp"
#include "veldra-base/base64.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/records/json.hpp"
#include "veldra-base/text.hpp"

namespace standin {
namespace {

using namespace veldra;

constexpr Logger logger{"standin::web"};

constexpr std::string_view manifest_path = "/cdn-manifest.toml";
constexpr std::string_view config_path = "/config";
constexpr std::string_view report_path = "/api/feedback";
constexpr std::string_view release_note_name = "update.json";

Ed25519Key new_secret() {
    Ed25519Key key{};
    secure_random(key);
    return key;
}

// The result brings its own quotes and escapes, so the formats below put none around it, unlike
// around the hex digests.
std::string json_text(std::string_view text) {
    return write_json(Value(text));
}

} // namespace

// The key given is the secret one that signs releases. Without one, each host makes its own, and a
// game has to be given what release_key returns to accept its releases.
WebHost::WebHost(const std::filesystem::path& installation, std::optional<Ed25519Key> release_key)
    : paths_(installation), secret_(release_key.value_or(new_secret())) {}

std::optional<WebReply> WebHost::answer(const WebRequest& request) {
    if (request.path == manifest_path) {
        // Read anew for each request, so a manifest changed on disk is served without a restart.
        const auto manifest = read_file(paths_.manifest);
        if (!manifest) return WebReply{.status = 404};
        return WebReply{.body = std::string(text_of(*manifest)), .headers = {{"Content-Type", "application/toml"}}};
    }
    if (request.path == config_path) {
        return WebReply{.body = R"({"cdn_enabled":true,"message":null})",
                        .headers = {{"Content-Type", "application/json"}}};
    }
    // Stands outside the locked block below because feedback takes mutex_ itself.
    if (request.path == report_path) return feedback(request);
    if (request.path == "/feedback" || request.path == "/en/feedback") {
        return WebReply{.body = "<!doctype html><meta charset=utf-8><title>Halvoria</title><p>Feedback</p>\n",
                        .headers = {{"Content-Type", "text/html; charset=utf-8"}}};
    }
    {
        const std::scoped_lock lock(mutex_);
        // Only the end of the path counts, so the note is found in whichever directory the game
        // asks. Before the first publish there is none, and the answer is 404.
        if (request.path.ends_with(fmt::format("/{}", release_note_name))) {
            if (release_note_.empty()) return WebReply{.status = 404};
            return WebReply{.body = release_note_, .headers = {{"Content-Type", "application/json"}}};
        }
        for (const auto& [file, bytes] : release_files_) {
            if (request.path.ends_with("/" + file)) return WebReply::file(request, bytes);
        }
    }
    if (const auto picture = file_below(paths_.web, request.path)) {
        const auto bytes = read_file(*picture);
        if (bytes) return WebReply::file(request, *bytes);
    }
    // Also reached when a picture was found but could not be read.
    return std::nullopt;
}

WebReply WebHost::feedback(const WebRequest& request) {
    if (request.method != "POST") return {.status = 405};
    // The parsed value is thrown away: the body only has to be JSON and is kept word for word.
    if (!parse_json(request.body)) return {.status = 400};
    logger.info("web: a report of {} bytes", request.body.size());
    const std::scoped_lock lock(mutex_);
    reports_.push_back(request.body);
    return {.body = R"({"ok":true})", .headers = {{"Content-Type", "application/json"}}};
}

void WebHost::publish(Bytes program, std::string version, std::uint64_t stamp, std::vector<Library> libraries) {
    // Files are named after the stamp: for stamp 7 the program is "halvoria-7" and a library a.dll
    // is "halvoria-7-libraries/a.dll", which is also the path that answer looks for.
    const std::string name = fmt::format("halvoria-{}", stamp);
    std::vector<std::pair<std::string, Bytes>> files;
    // Only a program that knows libraries reads the key; an older one takes the program file alone.
    std::string listed;
    for (Library& library : libraries) {
        const std::string file = fmt::format("{}-libraries/{}", name, library.name);
        // Size and digest have to be taken before the bytes are moved away below.
        listed += fmt::format(R"({}{{"file":{},"size":{},"sha256":"{}"}})", listed.empty() ? "" : ",", json_text(file),
                              library.bytes.size(), to_hex(sha256(library.bytes)));
        files.emplace_back(file, std::move(library.bytes));
    }
    const std::string payload =
        fmt::format(R"({{"app":{},"release":{},"version":{},"build":"","file":{},"size":{},"sha256":"{}"{}}})",
                    json_text(update_app), stamp, json_text(version), json_text(name), program.size(),
                    to_hex(sha256(program)), listed.empty() ? "" : fmt::format(R"(,"libraries":[{}])", listed));
    const Ed25519Signature signature = ed25519_sign(secret_, bytes_of(payload));
    // The payload goes in as a JSON string and not as an object, so that the reader gets back
    // exactly the bytes that were signed; writing an object anew could change them.
    const std::string note =
        fmt::format(R"({{"payload":{},"signature":"{}"}})", json_text(payload), to_base64(signature));
    // Comes before the program joins the files, so that their number is that of the libraries and
    // the program still has its size.
    logger.info("web: release {} ({}) of {} bytes and {} libraries is out", version, stamp, program.size(),
                files.size());
    files.emplace_back(name, std::move(program));
    // Note and files change under one lock, so no request sees the note of one release beside the
    // files of another. Hashing and signing are done by then and hold up nobody.
    const std::scoped_lock lock(mutex_);
    release_note_ = note;
    release_files_ = std::move(files);
}

Ed25519Key WebHost::release_key() const {
    // Gives out the public half; the secret one stays inside.
    return ed25519_public_key(secret_);
}

std::vector<std::string> WebHost::reports() const {
    const std::scoped_lock lock(mutex_);
    return reports_;
}

} // namespace standin
