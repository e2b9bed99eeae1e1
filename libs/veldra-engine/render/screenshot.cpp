#include "veldra-engine/render/screenshot.hpp"

#include "veldra-base/log.hpp"
#include "veldra-engine/ecs/observer.hpp"
#include "veldra-engine/tasks/task.hpp"

namespace veldra {
namespace {

constexpr Logger logger{"veldra_engine::render"};
constexpr int jpeg_quality = 92;

std::expected<void, std::string> save(const RgbaImage& picture, const Path& path) {
    const bool is_jpeg = path.extension() == ".jpg" || path.extension() == ".jpeg";
    const auto bytes = is_jpeg ? encode_jpeg(picture, jpeg_quality) : encode_png(picture);
    if (!bytes) return std::unexpected(bytes.error());
    if (const auto written = replace_file(path, *bytes); !written) return std::unexpected(written.error().message());
    return {};
}

void save_and_tell(const RgbaImage& picture, const Path& path, const SaveDone& done) {
    const auto saved = save(picture, path);
    if (saved) {
        logger.info("screenshot saved to {}", path_text(path));
    } else {
        logger.error("cannot save the screenshot {}: {}", path_text(path), saved.error());
    }
    if (done) done(saved.has_value());
}

} // namespace

ecs::System save_to_file(Path path, SaveDone done) {
    return [path = std::move(path), done = std::move(done)](On<ScreenshotCaptured> shot) {
        save_and_tell(shot->picture, path, done);
    };
}

ecs::System save_to_file_unwaited(Path path, SaveDone done) {
    return [path = std::move(path), done = std::move(done)](On<ScreenshotCaptured> shot) {
        // An event is shared by its observers, so its pixels are copied.
        spawn_task([path, done, picture = shot->picture] { save_and_tell(picture, path, done); }).detach();
    };
}

} // namespace veldra
