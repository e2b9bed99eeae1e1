// The systems that put the menu's pictures into their nodes, for the plugin and for tests.
#pragma once

#include "base/prelude.hpp"
#include "base/title_clips.hpp"
#include "showcase/cover_fit.hpp"
#include "showcase/menu_art.hpp"
#include "showcase/picture_marks.hpp"
#include "ui/loading/loading.hpp"
#include "ui/marks.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/ui/computed_node.hpp"
#include "veldra-engine/ui/node.hpp"

namespace halvoria {

/// System: fits each cover picture of `MenuArt` to its node.
void fit_cover_art(const MenuArt& art, const Assets<Image>& images, Query<Mut<CoverArt>, Mut<ImageNode>> nodes);

/// System: fits each weekly tower picture to its card; this week's card alone is in full colour.
void fit_week_cards(const WeekArt& art, Query<const WeekCard, Mut<ImageNode>> nodes);

/// The title cover's picture as its load brings it: the cover's texture, or the loading art where that was lost.
struct CoverPicture {
    Image image;
    bool stands_in = false;
};

/// Resource: the title cover's own picture, and the band of artwork measured for the picture last shown.
struct TitleCoverState {
    Handle<Image> own;
    /// `own` is the loading art, loaded to stand in for a cover texture that could not be had.
    bool stands_in = false;
    /// The load came to nothing; the loading art stands in for the rest of the run.
    bool failed = false;
    Task<std::optional<CoverPicture>> task;
    Handle<Image> measured;
    Band band;
};

/// System: loads the title's cover picture, unless it is there or cannot be had; without it, and without the loading
/// art held, the loading art is loaded to stand in.
void load_title_cover(const render::Install* install, const loading::LoadingArtImage* loading_art,
                      Mut<Assets<Image>> images, TitleCoverState& state);

/// System: the title's cover picture, its band of artwork cropped to cover the screen; the loading art stands in
/// until it is there.
void show_title_cover(const loading::LoadingArtImage* loading_art, const Assets<Image>& images,
                      Query<Entity, const ComputedNode, With<MenuCover>, Without<ImageNode>> bare,
                      Query<Mut<ImageNode>, const ComputedNode, With<MenuCover>> covers, TitleCoverState& state,
                      Commands commands);

/// System, as a race is about to start: lets go of the pictures that only the title shows, its cards', cover's and
/// clips', so that the race does not hold them. The title's systems make them again for the player's return.
void let_title_pictures_go(MenuArt& art, WeekArt& week, TitleCoverState& cover, Mut<TitleClips> clips,
                           const loading::LoadingArtImage* loading_art, Commands commands);

/// Run condition of the loaders of the title's pictures: wherever the menu's pages are a step away, on the title, on a
/// race's results or its pause overlay (whose MAIN MENU passes no results) and in the editor, so that the pictures a
/// race let go are back before a page shows them.
Condition title_pictures_wanted();

} // namespace halvoria
