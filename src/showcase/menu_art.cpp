#include "showcase/menu_art.hpp"

#include "showcase/picture_systems.hpp"

#include "ui/loading/loading.hpp"
#include "veldra-engine/assets/assets.hpp"
#include "veldra-render/models/install.hpp"
#include "veldra-render/models/texture.hpp"

namespace halvoria {

std::string art_path(std::string_view name) {
    return "shots/" + std::string(name) + ".jpg";
}

LoadedArt menu_art_task(const render::Install& install) {
    LoadedArt loaded;
    // Where the web host's pictures cannot be had, several names fall back to one texture: it is decoded, held and
    // put on the device once for all of them.
    HashMap<std::uint32_t, std::optional<std::size_t>> textures;
    const auto texture_picture = [&](std::uint32_t file) -> std::optional<std::size_t> {
        if (const auto* known = find_value(textures, file)) return *known;
        std::optional<std::size_t> index;
        if (render::Loaded<Image> texture =
                render::load_texture_image(install.storage(), install.texture_cache, file)) {
            index = loaded.pictures.size();
            loaded.pictures.push_back(std::move(*texture));
        }
        return textures.emplace(file, index).first->second;
    };
    for (const MenuPicture& picture : menu_pictures) {
        std::optional<std::size_t> index;
        if (std::optional<Image> own = loading::load_art(art_path(picture.name), picture.name)) {
            index = loaded.pictures.size();
            loaded.pictures.push_back(std::move(*own));
        } else if (picture.fallback_texture == title_cover_texture) {
            loaded.cover_names.emplace_back(picture.name);
            continue;
        } else {
            index = texture_picture(picture.fallback_texture);
        }
        if (index) loaded.names.emplace_back(std::string(picture.name), *index);
    }
    // The menus only show them.
    for (Image& image : loaded.pictures)
        image.releases_pixels = true;
    return loaded;
}

std::uint64_t card_week(std::uint64_t week, std::size_t slot) {
    return slot == 0 ? (week == 0 ? 0 : week - 1) : week + (slot - 1);
}

namespace {

void take_cover_picture(const TitleCoverState* cover, MenuArt& art) {
    if (art.awaiting_cover.empty() || !cover) return;
    // The cover loads the same texture in the same way: where it failed, so would a load here. The loading art that
    // stands in for it on the cover is another picture, and the cards keep their placeholder, as for any texture lost.
    if (!cover->failed && !cover->own) return;
    const bool has_texture = cover->own && !cover->stands_in;
    for (std::string& name : art.awaiting_cover)
        if (has_texture) art.pictures.insert_or_assign(std::move(name), cover->own);
    art.awaiting_cover.clear();
}

} // namespace

void load_menu_art(const render::Install* install, const TitleCoverState* cover, MenuArt& art,
                   Mut<Assets<Image>> images) {
    if (install && !art.started) {
        art.started = true;
        art.task = spawn_blocking([data = *install] { return menu_art_task(data); });
    }
    if (art.task) {
        std::optional<LoadedArt> loaded = art.task.poll();
        if (!loaded) return;
        std::vector<Handle<Image>> handles;
        for (Image& picture : loaded->pictures)
            handles.push_back(images.edit().add(std::move(picture)));
        for (auto& [name, index] : loaded->names)
            art.pictures.insert_or_assign(std::move(name), handles[index]);
        art.awaiting_cover = std::move(loaded->cover_names);
    }
    take_cover_picture(cover, art);
}

} // namespace halvoria
