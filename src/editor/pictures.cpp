#include "editor/pictures.hpp"

#include "veldra-data/game_data.hpp"
#include "veldra-render/models/install.hpp"
#include "veldra-render/models/texture.hpp"

#include <algorithm>

namespace halvoria::editor {
namespace {

/// Metres: the smallest model is framed as if it were this big.
constexpr float least_radius = 0.3f;
/// The tangent of half the studio's field of view, pi / 4.
constexpr float half_view_tangent = 0.41421357f;
/// Room around the model.
constexpr float framing_margin = 1.02f;
/// The camera looks from front right and somewhat above: (0.62, 0.5, 1.0), normalised.
constexpr Vec3 view_from{0.48496735f, 0.3911027f, 0.7822054f};

} // namespace

Handle<Image> blank_picture(UVec2 size, Assets<Image>& images) {
    return images.add(Image::render_target(size.x, size.y));
}

Handle<Image> Pictures::picture_for(PictureKey key, Assets<Image>& images, const render::Install* install) {
    if (const auto found = cache.find(key); found != cache.end()) return found->second;
    Handle<Image> picture;
    if (key.kind == PictureKind::Icon) {
        // Without the game data there is no icon yet; ask again once they are open.
        if (!install || !install->data) return {};
        if (auto texture = render::load_texture_image(install->storage(), install->texture_cache, key.id))
            picture = images.add(std::move(*texture));
    } else {
        queue.push_back(key);
        picture = blank_picture(tile_picture_size, images);
    }
    cache.emplace(key, picture);
    return picture;
}

void Pictures::draw_first(std::span<const PictureKey> shown) {
    std::vector<PictureKey> ahead;
    for (const PictureKey& key : shown) {
        const auto waiting = std::ranges::find(queue, key);
        if (waiting == queue.end()) continue;
        queue.erase(waiting);
        ahead.push_back(key);
    }
    queue.insert(queue.begin(), ahead.begin(), ahead.end());
}

StudioShot studio_shot(const Aabb& bounds) {
    const Vec3 centre = bounds.center();
    const float radius = std::max(glm::length(bounds.size()) / 2.0f, least_radius);
    const float distance = radius / half_view_tangent * framing_margin;
    return {.position = centre + distance * view_from, .looks_at = centre, .far_plane = 3.0f * radius + distance};
}

Aabb turning_bounds(const Aabb& bounds) {
    const Vec3 centre = bounds.center();
    const float reach = glm::length(Vec2(bounds.half_extents().x, bounds.half_extents().z));
    return {{centre.x - reach, bounds.min.y, centre.z - reach}, {centre.x + reach, bounds.max.y, centre.z + reach}};
}

} // namespace halvoria::editor
