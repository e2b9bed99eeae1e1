// The systems of the loading screen and the start curtain, for their plugin.
#pragma once

#include "base/menu_state.hpp"
#include "base/phase.hpp"
#include "base/race_choice.hpp"
#include "base/race_clock.hpp"
#include "base/settings.hpp"
#include "base/spells.hpp"
#include "base/title_clips.hpp"
#include "course/course.hpp"
#include "course/course_readiness.hpp"
#include "ui/art_files.hpp"
#include "ui/loading/loading.hpp"
#include "ui/marks.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/mesh_instance.hpp"
#include "veldra-engine/ui/builder.hpp"

namespace halvoria::loading {

// Declares what builds the loading screen, keeps it up to date, fades the key art and shows the
// curtain while a race start waits. The systems find their nodes through marker components, not
// through stored entities, and what has to last between frames lies in LoadingLocals. Leaving the
// loading screen goes through NextState, which loading_screen takes as a parameter.
void spawn_loading_screen(Commands commands, Assets<Image>& images, const TitleLogo* logo);

// Held through a Local by the one system that uses it, so the values start at these defaults and
// carry over from frame to frame.
struct LoadingLocals {
    float shown_progress = 0.0f;
    float ready_time = 0.0f;
    float quiet_time = 0.0f;
    float art_alpha = 0.0f;
    bool art_started = false;
    // The outer optional says whether a task is held, the inner one whether its result has a
    // picture.
    std::optional<Task<std::optional<Image>>> art_task{};
};

// Params repeats the field types in the order of the fields, so a query that is added, removed or
// moved has to change in both places.
struct LoadingNodes {
    using Params = SystemParams<Query<Text, With<LoadingStatus>>, Query<Text, With<LoadingTip>>,
                                Query<Text, With<LoadingTagline>>, Query<Style, With<LoadingBar>>,
                                Query<Style, With<LoadingFill>>, Query<ImageNode, Style, With<LoadingArt>>>;
    Query<Text, With<LoadingStatus>> status;
    Query<Text, With<LoadingTip>> tip;
    Query<Text, With<LoadingTagline>> tagline;
    Query<Style, With<LoadingBar>> bar;
    Query<Style, With<LoadingFill>> fill;
    Query<ImageNode, Style, With<LoadingArt>> art;
};

void loading_screen(LoadingNodes nodes, menu::PieceAnswers pieces, Query<Entity, Added<MeshInstance>> new_meshes,
                    Query<Entity, With<MenuMusic>> music, Commands commands, Local<LoadingLocals> locals,
                    const render::InstallStatus& status, const render::Install* install, const course::Course* course,
                    const combat::Spells& spells, const TitleClips* clips, Mut<Assets<Image>> images,
                    const Settings* settings, const RealClock& clock, const RunMode& run, NextState<Phase>& next);

void key_art_fade(Query<KeyArt, ImageNode> layers, Mut<Assets<Image>> images, const RealClock& clock);

void start_curtain(Query<Entity, With<StartCurtain>> curtains, Query<Style, With<CurtainFill>> fills, Commands commands,
                   const menu::StartPending& pending, const State<Phase>& phase, const RaceChoice& choice,
                   const race::RaceClock* race_clock, const Settings* settings, const RealClock& clock);

} // namespace halvoria::loading
