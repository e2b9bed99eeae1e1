// Pictures of the sites for the track browser's cards: fetched from the game's web host once per process and kept in
// the community view.
#pragma once

#include "editor/community_view.hpp"
#include "veldra-engine/assets/assets.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace halvoria::editor {

/// "shots/kueste.jpg".
std::string site_shot_path(std::uint8_t site);

/// The site's picture, or nothing while it is being fetched; the first call starts the fetch.
std::optional<Handle<Image>> site_shot(CommunityView& view, std::uint8_t site);

/// Takes the finished fetches into `images`. True when one finished; a site whose picture could not be had keeps the
/// empty handle, so that it is not fetched again.
bool poll_site_shots(CommunityView& view, Assets<Image>& images);

} // namespace halvoria::editor
