#include "veldra-engine/render/screenshot.hpp"

#include "veldra-base/log.hpp"
#include "veldra-engine/ecs/observer.hpp"
#include "veldra-engine/tasks/task.hpp"

namespace veldra {
namespace {

constexpr Logger logger{"veldra_engine::render"};
constexpr int jpeg_quality = 92;

std::expected<Bytes, std::string> encoded(const RgbaImage& picture, const Path& path) {
    const bool is_jpeg = path.extension() == ".jpg" || path.extension() == ".jpeg";
    return is_jpeg ? encode_jpeg(picture, jpeg_quality) : encode_png(picture);
}

void tell(const std::expected<void, std::string>& saved, const Path& path, const SaveDone& done) {
    if (saved) {
        logger.info("screenshot saved to {}", path_text(path));
    } else {
        logger.error("cannot save the screenshot {}: {}", path_text(path), saved.error());
    }
    if (done) done(saved.has_value());
}

std::expected<void, std::string> written(const std::expected<Bytes, std::string>& bytes, const Path& path) {
    if (!bytes) return std::unexpected(bytes.error());
    if (const auto replaced = replace_file(path, *bytes); !replaced) return std::unexpected(replaced.error().message());
    return {};
}

} // namespace

ecs::System save_to_file(Path path, SaveDone done) {
    return [path = std::move(path), done = std::move(done)](On<ScreenshotCaptured> shot) {
        tell(written(encoded(*shot->picture, path), path), path, done);
    };
}

ecs::System save_to_file_unwaited(Path path, SaveDone done) {
    return [path = std::move(path), done = std::move(done)](On<ScreenshotCaptured> shot) {
        spawn_task([path, done, picture = shot->picture]() mutable {
            const auto bytes = encoded(*picture, path);
            // The pixels go before the file is written: they are several times its size.
            picture.reset();
            tell(written(bytes, path), path, done);
        }).detach();
    };
}

} // namespace veldra
