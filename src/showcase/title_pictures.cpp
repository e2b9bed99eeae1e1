#include "showcase/picture_systems.hpp"

#include "base/pause_menu.hpp"
#include "base/phase.hpp"

namespace halvoria {

void let_title_pictures_go(MenuArt& art, WeekArt& week, TitleCoverState& cover, Mut<TitleClips> clips,
                           const loading::LoadingArtImage* loading_art, Commands commands) {
    // Dropping a task that still runs cancels it; the title's systems start each anew.
    art = MenuArt{};
    week = WeekArt{};
    // The loading art stands in for a cover that could not be had; the cover's next load brings it back where it
    // must stand in again.
    if (!cover.failed && loading_art) commands.remove_resource<loading::LoadingArtImage>();
    cover = TitleCoverState{.failed = cover.failed};
    // Once every clip is there, nothing is filmed into it again.
    if (clips->done && clips->capture_target) clips.edit().capture_target = Handle<Image>{};
}

Condition title_pictures_wanted() {
    return in_state(Phase::Title, Phase::Results, Phase::Editor) ||
           Condition([](const race::PauseMenu* pause) { return pause && pause->open; });
}

} // namespace halvoria
