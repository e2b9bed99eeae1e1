/*
 * Turns a captured picture into a file, logs the outcome and reports it to an optional callback.
 * Both observers end in the same saving function; one runs it on the spot, the other in a detached
 * task. Failures travel up as text and are logged in one place.
 */
#include "veldra-engine/render/screenshot.hpp"

#include "veldra-base/log.hpp"
#include "veldra-engine/ecs/observer.hpp"
#include "veldra-engine/tasks/task.hpp"

#include <optional>

namespace veldra {
namespace {

constexpr Logger logger{"veldra_engine::render"};
constexpr int jpeg_quality = 92;

std::expected<void, std::string> write_jpeg(const RgbaImage& picture, const Path& path) {
    const auto bytes = encode_jpeg(picture, jpeg_quality);
    if (!bytes) return std::unexpected(bytes.error());
    if (const auto replaced = replace_file(path, *bytes); !replaced) return std::unexpected(replaced.error().message());
    return {};
}

/// Encoded straight into the file: a picture of the window is never held beside its encoded file.
std::expected<void, std::string> write_png(const RgbaImage& picture, const Path& path) {
    auto file = FileReplacement::open(path);
    if (!file) return std::unexpected(file.error().message());
    // The encoder's callback can only answer yes or no, so the file's own error is kept here and
    // reported ahead of the encoder's.
    std::optional<IoError> failed;
    const auto encoded = encode_png(picture, [&](ByteView piece) {
        auto written = file->write(piece);
        if (!written) failed = written.error();
        return written.has_value();
    });
    if (failed) return std::unexpected(failed->message());
    if (!encoded) return std::unexpected(encoded.error());
    // Reached only once every piece is written: a picture that failed halfway is not committed.
    if (const auto committed = file->commit(); !committed) return std::unexpected(committed.error().message());
    return {};
}

void save_and_tell(const RgbaImage& picture, const Path& path, const SaveDone& done) {
    const bool is_jpeg = path.extension() == ".jpg" || path.extension() == ".jpeg";
    const auto saved = is_jpeg ? write_jpeg(picture, path) : write_png(picture, path);
    if (saved) {
        logger.info("screenshot saved to {}", path_text(path));
    } else {
        logger.error("cannot save the screenshot {}: {}", path_text(path), saved.error());
    }
    // Comes last, so the callback finds the file already written or given up. It runs on whichever
    // thread did the saving.
    if (done) done(saved.has_value());
}

} // namespace

ecs::System save_to_file(Path path, SaveDone done) {
    return [path = std::move(path), done = std::move(done)](On<ScreenshotCaptured> shot) {
        save_and_tell(*shot->picture, path, done);
    };
}

ecs::System save_to_file_unwaited(Path path, SaveDone done) {
    return [path = std::move(path), done = std::move(done)](On<ScreenshotCaptured> shot) {
        // The task may outlast this observer, so it owns copies of the path and callback. Sharing
        // the picture keeps its pixels alive without copying them.
        spawn_task([path, done, picture = shot->picture] { save_and_tell(*picture, path, done); }).detach();
    };
}

} // namespace veldra
