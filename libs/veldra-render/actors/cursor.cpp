/*
 * Puts the texture named by `GameCursor` on the window as its cursor image. `update_game_cursor`
 * acts only when the file number changes, and takes the icon from a cache that `load_cursor` fills
 * once for each file, failures included.
 */
#include "veldra-render/actors/cursor.hpp"

#include "veldra-base/hash_map.hpp"
#include "veldra-base/log.hpp"
#include "veldra-engine/app/app.hpp"
#include "veldra-engine/window/window.hpp"
#include "veldra-render/models/install.hpp"
#include "veldra-render/models/texture.hpp"
#include "veldra-render/steps.hpp"

namespace veldra::render {
namespace {

constexpr Logger logger{"veldra_render::cursor"};

/// The client's cursors point with their top left corner, inside a one-pixel outline.
const UVec2 hot_spot{1, 1};

struct CursorCache {
    /// Null for a texture that is no use.
    HashMap<std::uint32_t, std::shared_ptr<const Icon>> icons;
    // The last file handled, whether or not it could be read, so that a failure is logged once per
    // change and not in every frame.
    std::optional<std::uint32_t> applied;
};

std::shared_ptr<const Icon> load_cursor(const Install& install, std::uint32_t file) {
    auto image = load_texture_image(install.storage(), install.texture_cache, file);
    if (!image) return nullptr;
    // The buffer may hold more than the image's first level: 32 by 32 pixels need 4096 bytes, and
    // what follows them is cut off.
    const std::size_t bytes = mip_byte_size(PixelFormat::Rgba8, image->size());
    if (bytes == 0 || image->pixels.size() < bytes) return nullptr;
    image->pixels.resize(bytes);
    return std::make_shared<const Icon>(Icon{image->size(), std::move(image->pixels), hot_spot});
}

void update_game_cursor(const Install* install, const GameCursor* cursor, Mut<Window> window,
                        Local<CursorCache> cache) {
    // The exchange comes last, so a file is not marked as handled while either resource is
    // missing.
    if (!install || !cursor || std::exchange(cache->applied, cursor->file) == cursor->file) return;
    const auto [entry, is_new] = cache->icons.try_emplace(cursor->file);
    if (is_new) entry->second = load_cursor(*install, cursor->file);
    if (entry->second) {
        window.edit().cursor.image = entry->second;
    } else {
        logger.warn("cursor {} could not be read: keeping the system's", cursor->file);
    }
}

} // namespace

void GameCursorPlugin::build(App& app) {
    app.add_plugin<RenderStepsPlugin>();
    app.add(Update, group(update_game_cursor).in_set(RenderStep::Cursor));
}

} // namespace veldra::render
