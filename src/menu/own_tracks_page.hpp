// The own-tracks page's track section: the player's courses, six to a page.
#pragma once

#include "base/own_track.hpp"
#include "menu/menu_params.hpp"
#include "ui/kit.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace halvoria::menu {

inline constexpr std::size_t own_tracks_per_page = 6;

/// The list page that holds the chosen own course; 0 when none is chosen or it is no longer listed.
std::size_t own_track_page(const RaceChoice& choice, std::span<const course::OwnTrack> tracks);

/// "12 points · Best time 01:05.2", or the best time alone when the file cannot be read as a raceable level.
std::string own_track_line(const course::OwnTrack& track, const std::string& best);

void own_tracks_section(UiBuilder parent, const MenuParams& menu);

} // namespace halvoria::menu
