// The live lines of a mode's setup page: the hero's name, the four abilities, the start status and the best time.
#pragma once

#include "base/editor_run.hpp"
#include "base/menu_state.hpp"
#include "base/online.hpp"
#include "base/profile.hpp"
#include "base/race_choice.hpp"
#include "base/spells.hpp"
#include "combat/abilities.hpp"
#include "course/course.hpp"
#include "course/course_readiness.hpp"
#include "course/own_tracks.hpp"
#include "ui/marks.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/ecs/system.hpp"
#include "veldra-engine/time/clocks.hpp"
#include "veldra-engine/ui/node.hpp"
#include "veldra-engine/ui/text.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace halvoria::menu {

/// What the status line under the start button depends on.
struct StatusFacts {
    MenuScreen page = MenuScreen::Modes;
    std::size_t own_track_count = 0;
    bool own_course = false;
    /// The chosen own course is a level that cannot race.
    bool own_unraceable = false;
    bool course_ready = false;
    bool start_pending = false;
    /// Null without the online service.
    const online::Online* online = nullptr;
};

std::string start_status(const StatusFacts& facts);

/// Where the race of the choice runs, as the race card names it. `week` is the running week number.
std::string place_text(const RaceChoice& choice, std::uint64_t week);

/// The race card's best time: "01:23.5", or "none yet".
std::string best_time_label(std::optional<float> best);

struct SetupLineNodes {
    Query<Mut<Text>, With<HeroName>> hero_names;
    Query<Mut<Text>, const SlotName> slot_names;
    Query<Mut<ImageNode>, const SlotIcon> slot_icons;
    Query<Mut<Text>, With<StartStatus>> statuses;
    Query<Mut<Text>, With<BestLine>> best_lines;
    Query<Mut<Text>, With<setup::BestTime>> best_times;
    PieceAnswers pieces;

    using Params =
        SystemParams<Query<Mut<Text>, With<HeroName>>, Query<Mut<Text>, const SlotName>,
                     Query<Mut<ImageNode>, const SlotIcon>, Query<Mut<Text>, With<StartStatus>>,
                     Query<Mut<Text>, With<BestLine>>, Query<Mut<Text>, With<setup::BestTime>>, PieceAnswers>;
};

/// Every title frame: writes each line whose text, colour or icon differs from what it shows.
void setup_lines(SetupLineNodes nodes, const RaceChoice& choice, const MenuScreen& page,
                 const combat::AbilityList& abilities, const combat::Spells& spells,
                 const halvoria::profile::Profile& career, const StartPending& pending, const course::Course* course,
                 const online::Online* online, const editor::EditorRun* run, const WallClock& clock,
                 const course::OwnTrackFiles& own_track_files);

} // namespace halvoria::menu
