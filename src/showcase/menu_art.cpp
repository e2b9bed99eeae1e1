#include "showcase/menu_art.hpp"

#include "base/site_id.hpp"
#include "ui/loading/loading.hpp"
#include "veldra-engine/assets/assets.hpp"
#include "veldra-render/models/install.hpp"
#include "veldra-render/models/texture.hpp"

#include <algorithm>

namespace halvoria {

std::string art_path(std::string_view name) {
    return "shots/" + std::string(name) + ".jpg";
}

std::optional<Image> load_picture(const render::Install& install, ArtPicture picture) {
    std::optional<Image> loaded = loading::load_art(art_path(picture.name), picture.name);
    if (!loaded) {
        render::Loaded<Image> texture =
            render::load_texture_image(install.storage(), install.texture_cache, picture.fallback_texture);
        if (!texture) return std::nullopt;
        loaded = std::move(*texture);
    }
    // The menus only show them.
    loaded->releases_pixels = true;
    return loaded;
}

NamedPictures menu_art_task(const render::Install& install) {
    NamedPictures loaded;
    for (const ArtPicture& picture : menu_pictures)
        loaded.emplace_back(std::string(picture.name), load_picture(install, picture));
    return loaded;
}

std::uint64_t card_week(std::uint64_t week, std::size_t slot) {
    return slot == 0 ? (week == 0 ? 0 : week - 1) : week + (slot - 1);
}

std::array<std::optional<Image>, 3> week_art_task(const render::Install& install, std::uint64_t week) {
    std::array<std::optional<Image>, 3> loaded;
    for (std::size_t slot = 0; slot < loaded.size(); ++slot) {
        // The menu's first rows are the sites, in the order of the site table.
        const auto site = std::size_t(course::all_sites[card_week(week, slot) % course::race_site_count]);
        loaded[slot] = load_picture(install, menu_pictures[site]);
    }
    return loaded;
}

void load_menu_art(const render::Install* install, MenuArt& art, Mut<Assets<Image>> images) {
    if (install && !art.started) {
        art.started = true;
        art.task = spawn_blocking([data = *install] { return menu_art_task(data); });
    }
    if (!art.task) return;
    std::optional<NamedPictures> loaded = art.task.poll();
    if (!loaded) return;
    for (auto& [name, picture] : *loaded)
        if (picture) art.pictures.insert_or_assign(name, images.edit().add(std::move(*picture)));
}

} // namespace halvoria
