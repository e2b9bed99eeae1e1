#include "showcase/cover_fit.hpp"
#include "showcase/picture_systems.hpp"

namespace halvoria {
namespace {

/// Darkened covers sit behind text or a chosen card.
constexpr Color dimmed_cover = Color::srgb(0.45f, 0.45f, 0.5f);
/// The weeks that are not this one.
constexpr Color other_week = Color::srgb(0.5f, 0.5f, 0.56f);
constexpr std::size_t this_week_slot = 1;

/// Puts the picture in, cut to cover the node as the node is laid out in this same frame, so that a screen built
/// anew shows its pictures from its first frame on; the picture shows once it has loaded.
void fit(const Handle<Image>& picture, Color tint, Mut<ImageNode>& image) {
    const ImageNode wanted{.image = picture, .tint = tint, .cover = true};
    if (*image != wanted) image.set(wanted);
}

} // namespace

void fit_cover_art(const MenuArt& art, const Assets<Image>& images, Query<Mut<CoverArt>, Mut<ImageNode>> nodes) {
    for (auto [cover, image] : nodes) {
        const auto found = art.pictures.find(cover->name);
        if (found == art.pictures.end()) continue;
        fit(found->second, cover->dim ? dimmed_cover : Color::white, image);
        if (images.get(found->second) && !cover->fitted) cover.edit().fitted = true;
    }
}

void fit_week_cards(const WeekArt& art, Query<const WeekCard, Mut<ImageNode>> nodes) {
    for (auto [card, image] : nodes) {
        if (card.slot >= art.slots.size() || !art.slots[card.slot]) continue;
        fit(art.slots[card.slot], card.slot == this_week_slot ? Color::white : other_week, image);
    }
}

} // namespace halvoria
