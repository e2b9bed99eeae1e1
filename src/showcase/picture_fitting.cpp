#include "showcase/cover_fit.hpp"
#include "showcase/picture_systems.hpp"

namespace halvoria {
namespace {

/// Darkened covers sit behind text or a chosen card.
constexpr Color dimmed_cover = Color::srgb(0.45f, 0.45f, 0.5f);
/// The weeks that are not this one.
constexpr Color other_week = Color::srgb(0.5f, 0.5f, 0.56f);
constexpr std::size_t this_week_slot = 1;

/// A node smaller than a pixel is not laid out yet, or hidden.
bool laid_out(const ComputedNode& node) {
    return node.size.x >= 1.0f && node.size.y >= 1.0f;
}

/// Whether the picture went in: the node holds it, cropped to cover the node and tinted.
bool fit(const Handle<Image>& picture, Color tint, const Assets<Image>& images, Mut<ImageNode>& image,
         const ComputedNode& node) {
    const Image* loaded = images.get(picture);
    if (!loaded || !laid_out(node)) return false;
    const ImageNode wanted{.image = picture, .tint = tint, .source = cover_crop(Vec2(loaded->size()), node.size)};
    image.set(wanted);
    return true;
}

} // namespace

void fit_cover_art(const MenuArt& art, const Assets<Image>& images,
                   Query<Mut<CoverArt>, Mut<ImageNode>, const ComputedNode> nodes) {
    for (auto [cover, image, node] : nodes) {
        const auto found = art.pictures.find(cover->name);
        if (found == art.pictures.end()) continue;
        const bool fitted = fit(found->second, cover->dim ? dimmed_cover : Color::white, images, image, node);
        if (fitted && !cover->fitted) cover.edit().fitted = true;
    }
}

void fit_week_cards(const WeekArt& art, const Assets<Image>& images,
                    Query<const WeekCard, Mut<ImageNode>, const ComputedNode> nodes) {
    for (auto [card, image, node] : nodes) {
        if (card.slot >= art.slots.size() || !art.slots[card.slot]) continue;
        fit(art.slots[card.slot], card.slot == this_week_slot ? Color::white : other_week, images, image, node);
    }
}

} // namespace halvoria
