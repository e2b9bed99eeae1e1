/*
 * Plays a timed script over the title menu and requests a picture at set moments. Each run
 * function returns at once unless its environment variable is set; otherwise it asks its next-move
 * function what is due and carries that out. The next-move functions touch only their state and
 * the time passed in, so the whole schedule can be followed without a running menu. The tour
 * writes the choice, page and picker directly, while the flicker capture pushes actions as the
 * menu's own input would.
 */
#include "menu/input/menu_tour.hpp"

#include "course/own_tracks.hpp"
#include "menu/input/menu_actions.hpp"
#include "system/screenshot.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/text.hpp"
#include "veldra-engine/app/app.hpp"
#include "veldra-engine/render/screenshot.hpp"

#include <cmath>
#include <fmt/format.h>

namespace halvoria::menu {
namespace {

// A null target means that the window itself is photographed.
void request_picture(Commands commands, const ShotTarget* target, const Path& file) {
    commands.spawn(target ? Screenshot::of(target->image) : Screenshot::of_window()).observe(save_to_file(file));
}

} // namespace

// A step's index here is also the number in its picture names, so inserting an entry renumbers the
// pictures after it.
const std::array<Action, 10> flicker_actions{
    Action(Action::OpenMode, Mode::Endlos),
    Action(Action::PickSite, course::SiteId::Kristallsee),
    Action(Action::PickSite, course::SiteId::Dirazud),
    Action(Action::OpenOwn),
    Action(Action::MenuBack),
    Action(Action::OpenMode, Mode::Wettkampf),
    Action(Action::PickSite, course::SiteId::Sulfuronspitze),
    Action(Action::OpenMode, Mode::Solo),
    Action(Action::MenuBack),
    Action(Action::OpenMode, Mode::Wochenturm),
};

std::vector<TourStep> tour_steps(std::optional<std::string_view> filter) {
    std::vector<std::string_view> kept;
    const std::vector<std::string_view> wanted = filter ? split(*filter, ',') : std::vector<std::string_view>{};
    // Walks the known names rather than the wanted ones: the tour order holds whatever the
    // filter's order, a name given twice counts once, and an unknown name adds nothing. The kept
    // views also point at the constant names, not into the filter's text, so the steps may outlive
    // it.
    for (const std::string_view name : tour_step_names) {
        if (!filter || std::ranges::find(wanted, name) != wanted.end()) kept.push_back(name);
    }
    std::vector<TourStep> steps;
    // Language is the outer loop, so it changes only once: unfiltered, steps 0 to 6 are German and
    // 7 to 13 English.
    for (const Language language : {Language::German, Language::English}) {
        for (const std::string_view name : kept)
            steps.push_back({language, name});
    }
    return steps;
}

std::string tour_picture_name(const TourStep& step) {
    return fmt::format("{}-{}.png", language_tag(step.language), step.name);
}

void apply_tour_step(std::string_view name, RaceChoice& choice, MenuScreen& page, MenuPicker& picker,
                     std::span<const course::OwnTrack> own_tracks) {
    picker = MenuPicker::None;
    constexpr std::array<std::pair<std::string_view, Mode>, 4> setups{
        {{"wettkampf", Mode::Wettkampf}, {"solo", Mode::Solo}, {"endlos", Mode::Endlos}, {"woche", Mode::Wochenturm}}};
    for (const auto& [word, mode] : setups) {
        if (word != name) continue;
        choice.mode = mode;
        // An own course left over from an earlier step would otherwise be named in place of the
        // site.
        choice.own_course.reset();
        page = MenuScreen::Setup;
        return;
    }
    if (name == "eigene" || name == "eigene-wettkampf") choice.mode = name == "eigene" ? Mode::Solo : Mode::Wettkampf;
    open_own_tracks(choice, own_tracks);
    page = MenuScreen::Own;
    if (name != "eigene" && name != "eigene-wettkampf") picker = MenuPicker::Community;
}

// The first call sets the start 20 seconds ahead, and t stays negative until then. With 4 seconds
// a step, t = 8.5 begins step 2, and its picture falls due once t passes 11. With 14 steps the
// last ends at t = 56, and exit is reported from just after 57.5.
TourMove next_tour_move(TourState& state, float now, std::size_t step_count) {
    if (!state.start) state.start = now + capture_lead_in;
    const float t = now - *state.start;
    if (t < 0.0f) return {};
    const auto step = static_cast<std::uint64_t>(std::floor(t / tour_step_seconds));
    if (step >= step_count) {
        return {.exit = t > tour_step_seconds * static_cast<float>(step_count) + capture_exit_margin};
    }
    // The state keeps the step number plus one, so that 0 can mean that none has begun. Beginning
    // a step returns early, so its picture is requested in a later frame, after the page was set.
    if (step + 1 != state.step) {
        state.step = step + 1;
        state.shot = false;
        return {.begin = step};
    }
    if (!state.shot && t - tour_step_seconds * static_cast<float>(step) > tour_shot_after) {
        state.shot = true;
        return {.shoot = step};
    }
    return {};
}

FlickerMove next_flicker_move(FlickerState& state, float now) {
    if (!state.start) state.start = now + capture_lead_in;
    const float t = now - *state.start;
    if (t < 0.0f) return {};
    const auto step = static_cast<std::uint64_t>(std::floor(t / flicker_step_seconds));
    if (step >= flicker_actions.size()) {
        return {.exit = t > flicker_step_seconds * static_cast<float>(flicker_actions.size()) + flicker_exit_margin};
    }
    // Picture 0 is taken in the step's first frame, before its action is sent. The next frame
    // sends the action and takes picture 1, and three more frames take pictures 2 to 4; after that
    // the step only waits for its time to run out.
    if (step + 1 != state.step) {
        state.step = step + 1;
        state.frames = 1;
        return {.shoot = std::pair{step, 0u}};
    }
    const std::uint32_t frame = state.frames;
    if (frame >= flicker_frames) return {};
    state.frames = frame + 1;
    FlickerMove move{.shoot = std::pair{step, frame}};
    if (frame == 1) move.send = flicker_actions[step];
    return move;
}

std::string flicker_picture_name(std::size_t step, std::uint32_t picture) {
    return fmt::format("{:02}-{}.png", step, picture);
}

void run_menu_tour(const GameClock& clock, const ShotTarget* target, Mut<RaceChoice> choice, Mut<MenuScreen> page,
                   Mut<MenuPicker> picker, Mut<community::MenuCommunity> community,
                   const course::OwnTrackFiles& own_tracks, Commands commands, Local<TourState> state) {
    const std::optional<std::string> folder = env_text("HALVORIA_MENU_TOUR");
    if (!folder) return;
    const std::optional<std::string> only = env_text("HALVORIA_MENU_TOUR_ONLY");
    // A filter that is not valid UTF-8 counts as no filter, so the full tour runs. The list is
    // rebuilt each frame, and the indices in the move refer to this list.
    const std::vector<TourStep> steps =
        tour_steps(only && is_utf8(*only) ? std::optional<std::string_view>(*only) : std::nullopt);
    const TourMove move = next_tour_move(*state, static_cast<float>(clock.elapsed()), steps.size());
    if (move.exit) commands.send(AppExit{0});
    if (move.begin) {
        const TourStep& step = steps[*move.begin];
        if (current_language() != step.language) set_language(step.language);
        // The step is applied to copies, which are written back together once all three are
        // settled.
        RaceChoice chosen = *choice;
        MenuScreen shown_page = *page;
        MenuPicker shown_picker = *picker;
        apply_tour_step(step.name, chosen, shown_page, shown_picker, own_tracks.tracks);
        choice.set(std::move(chosen));
        page.set(shown_page);
        picker.set(shown_picker);
        // The tour shows the community picker without a server.
        if (shown_picker.kind == MenuPicker::Community && !community->demo) community.edit().fill_demo_community();
    }
    if (move.shoot) request_picture(commands, target, path_from_text(*folder) / tour_picture_name(steps[*move.shoot]));
}

void run_flicker_capture(const GameClock& clock, const ShotTarget* target, UiActions& actions, Commands commands,
                         Local<FlickerState> state) {
    const std::optional<std::string> folder = env_text("HALVORIA_DEV_FLICKER");
    if (!folder) return;
    const FlickerMove move = next_flicker_move(*state, static_cast<float>(clock.elapsed()));
    if (move.exit) commands.send(AppExit{0});
    if (move.send) actions.push(*move.send);
    if (move.shoot)
        request_picture(commands, target,
                        path_from_text(*folder) / flicker_picture_name(move.shoot->first, move.shoot->second));
}

} // namespace halvoria::menu
