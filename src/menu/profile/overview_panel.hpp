// The profile's overview: records, titles, the rank of every bracket and the ladder of ranks; and the rank block that
// the bracket pages show.
#pragma once

#include "base/profile.hpp"
#include "menu/menu_params.hpp"
#include "ui/kit.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace halvoria::menu::profile {

/// The framed column of the profile screen's boxes, headed by `title`. The caller fills it.
UiBuilder section_box(UiBuilder parent, std::string_view title, bool grow);

/// Whole metres, ties to even: "12 m".
std::string height_text(float metres);

/// The earned titles in the order of the table; unknown and repeated names count nothing.
std::vector<std::string_view> owned_titles(const halvoria::profile::Profile& career);
/// The first two titles of the table not yet earned.
std::vector<std::string_view> next_titles(const halvoria::profile::Profile& career);

/// How far `rating` has come towards the next rank, 0 to 100. The first rank counts from 1000.
float rank_progress_percent(std::int32_t rating);

/// The badge, title, rating and progress bar of the rank of `rating`.
void rank_progress(UiBuilder parent, std::int32_t rating);

void overview_panel(UiBuilder parent, const MenuParams& menu);

} // namespace halvoria::menu::profile
