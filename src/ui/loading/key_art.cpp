#include "base/build_info.hpp"
#include "base/folders.hpp"
#include "ui/loading/loading.hpp"
#include "ui/loading/loading_systems.hpp"
#include "veldra-base/hash_map.hpp"
#include "veldra-base/image_codec.hpp"
#include "veldra-net/http.hpp"
#include "veldra-render/models/texture.hpp"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace halvoria::loading {
namespace {

/// The whole download, from the name look-up to the last byte.
constexpr auto art_timeout = std::chrono::seconds(8);
/// A larger answer is no picture of ours.
constexpr std::uint64_t art_body_limit = 4u << 20;
/// Seconds in which the key art fades in once it has arrived.
constexpr float key_art_fade_seconds = 0.8f;

constexpr std::string_view key_art_name = "key-art";

/// A picture's name becomes a file name, so it may not climb out of the folder or name another one.
bool is_plain_name(std::string_view name) {
    return !name.empty() && name.front() != '.' && std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.';
    });
}

/// A path below the host's root, without a way up or a query of its own.
bool is_plain_path(std::string_view path) {
    return !path.empty() && path.front() != '/' && path.find("..") == std::string_view::npos &&
           path.find_first_of("\\?#@:") == std::string_view::npos;
}

Path picture_file(std::string_view name) {
    return site_art_dir() / (std::string(name) + ".jpg");
}

std::optional<Image> cached_picture(std::string_view name) {
    const auto bytes = read_file(picture_file(name));
    if (!bytes) return std::nullopt;
    return jpeg_to_image(*bytes);
}

/// The downloads of this run, by web path. A picture that could not be had is not asked for again until the next
/// start, and two tasks that want the same picture at once fetch it only once.
class ArtDownloads {
public:
    /// Waits while another task fetches the path. False when an earlier fetch of it failed.
    bool begin(const std::string& path) {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] { return !running_.contains(path); });
        if (failed_.contains(path)) return false;
        running_.insert(path);
        return true;
    }

    void end(const std::string& path, bool fetched) {
        {
            const std::scoped_lock lock(mutex_);
            running_.erase(path);
            if (!fetched) failed_.insert(path);
        }
        finished_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable finished_;
    HashSet<std::string> running_;
    HashSet<std::string> failed_;
};

ArtDownloads& art_downloads() {
    // Shared by the picture tasks of every thread.
    static ArtDownloads downloads;
    return downloads;
}

std::optional<Image> download_art(std::string_view path, std::string_view name) {
    const auto answer = net::http_request({.url = fmt::format("https://{}/{}", service_domain, path),
                                           .timeout = art_timeout,
                                           .https_only = true,
                                           .body_limit = art_body_limit});
    if (!answer || !is_jpeg_body(answer->body)) return std::nullopt;
    auto picture = jpeg_to_image(answer->body);
    // Only a picture that decodes is kept, so that a damaged download is fetched again next time.
    if (picture) (void)replace_file(picture_file(name), answer->body);
    return picture;
}

} // namespace

Path site_art_dir() {
    return data_folder() / "cache" / "site-art";
}

std::optional<Image> jpeg_to_image(ByteView bytes) {
    auto picture = decode_jpeg(bytes);
    if (!picture) return std::nullopt;
    return Image::rgba8(picture->width, picture->height,
                        std::vector<std::uint8_t>(picture->pixels.begin(), picture->pixels.end()));
}

bool is_jpeg_body(ByteView body) {
    return body.size() >= 2 && body[0] == 0xFF && body[1] == 0xD8;
}

std::optional<Image> load_art(std::string_view path, std::string_view name) {
    if (!is_plain_name(name) || !is_plain_path(path)) return std::nullopt;
    if (auto cached = cached_picture(name)) return cached;
    const std::string wanted(path);
    if (!art_downloads().begin(wanted)) return std::nullopt;
    // Another task may have kept the picture while this one waited.
    std::optional<Image> picture = cached_picture(name);
    if (!picture) picture = download_art(path, name);
    art_downloads().end(wanted, picture.has_value());
    return picture;
}

std::optional<Image> key_art(bool download) {
    return download ? load_art(key_art_path, key_art_name) : cached_picture(key_art_name);
}

std::optional<Image> load_loading_art(const render::Install& install) {
    auto picture = render::load_texture_image(install.storage(), install.texture_cache, loading_art_texture);
    if (!picture || picture->pixels.empty()) return std::nullopt;
    // The texture's alpha means something else in the game data; here the picture is opaque.
    for (std::size_t alpha = 3; alpha < picture->pixels.size(); alpha += 4)
        picture->pixels[alpha] = 255;
    return std::move(*picture);
}

void key_art_fade(Query<KeyArt, ImageNode> layers, Mut<Assets<Image>> images, const RealClock& clock) {
    const float now = clock.elapsed();
    for (auto [art, image] : layers) {
        if (art.task) {
            if (auto picture = art.task->poll()) {
                art.task.reset();
                if (*picture) {
                    image.image = images.edit().add(std::move(**picture));
                    art.fading = true;
                    art.since = now;
                }
            }
        }
        if (!art.fading) continue;
        const float alpha = std::clamp((now - art.since) / key_art_fade_seconds, 0.0f, 1.0f);
        image.tint = Color::white.with_alpha(alpha);
        if (alpha >= 1.0f) art.fading = false;
    }
}

} // namespace halvoria::loading
