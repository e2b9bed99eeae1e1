/*
 * Hands out site pictures from the community view's cache and starts a background load when a site
 * is asked for the first time. A loaded picture reaches the cache through poll_site_shots, so that
 * has to be called repeatedly while loads are open. Until then site_shot returns nothing, and the
 * open load keeps it from starting another.
 */
#include "editor/site_pictures.hpp"

#include "base/site_id.hpp"
#include "showcase/menu_art.hpp"
#include "ui/loading/loading.hpp"

#include <algorithm>

namespace halvoria::editor {
namespace {

/// The menu's first pictures are those of the sites, in the order of the site table.
std::string_view picture_name(std::uint8_t site) {
    // A site number past the table gets the last site's picture, so the index stays within the
    // site count.
    return menu_pictures[std::min<std::size_t>(site, course::all_sites.size() - 1)].name;
}

} // namespace

std::string site_shot_path(std::uint8_t site) {
    return art_path(picture_name(site));
}

std::optional<Handle<Image>> site_shot(CommunityView& view, std::uint8_t site) {
    if (const auto found = view.pictures.find(site); found != view.pictures.end()) return found->second;
    const bool fetching = std::ranges::any_of(view.picture_loads, [&](const auto& load) { return load.first == site; });
    if (!fetching) {
        view.picture_loads.emplace_back(site, spawn_blocking([path = site_shot_path(site), name = picture_name(site)] {
                                            return loading::load_art(path, name);
                                        }));
    }
    return std::nullopt;
}

bool poll_site_shots(CommunityView& view, Assets<Image>& images) {
    bool finished = false;
    std::erase_if(view.picture_loads, [&](auto& load) {
        // The outer optional is empty while the load still runs, the inner one when it ended
        // without a picture.
        std::optional<std::optional<Image>> picture = load.second.poll();
        if (!picture) return false;
        view.pictures.insert_or_assign(load.first, *picture ? images.add(std::move(**picture)) : Handle<Image>{});
        finished = true;
        return true;
    });
    return finished;
}

} // namespace halvoria::editor
