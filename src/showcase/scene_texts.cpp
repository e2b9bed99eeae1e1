/*
 * Turns the chosen mode into translated texts and writes them into the panel's marked nodes. Title
 * and caption depend on the mode alone, while Solo's clock lines also read the clip's playback
 * clock and the stored best times. Nodes are edited only where the wanted value differs from the
 * one they hold.
 */
#include "base/editor_run.hpp"
#include "base/i18n.hpp"
#include "race/race_key.hpp"
#include "showcase/scene_panel.hpp"
#include "veldra-base/time_text.hpp"

#include <array>
#include <string_view>

namespace halvoria {
namespace {

std::string_view mode_key(Mode mode) {
    switch (mode) {
    case Mode::Wettkampf: return "mode-wettkampf";
    case Mode::Endlos: return "mode-endlos";
    case Mode::Solo: return "mode-solo";
    case Mode::Wochenturm: return "mode-wochenturm";
    }
    return "mode-wettkampf";
}

std::string_view caption_key(Mode mode) {
    switch (mode) {
    case Mode::Wettkampf: return "show-caption-wettkampf";
    case Mode::Endlos: return "show-caption-endlos";
    case Mode::Solo: return "show-caption-solo";
    case Mode::Wochenturm: return "show-caption-wochenturm";
    }
    return "show-caption-wettkampf";
}

void write(Mut<Text> text, const std::string& wanted) {
    if (text->value != wanted) text.edit().value = wanted;
}

/// Solo stages a race: the player's clock runs with the clip against the ghost of the player's best time.
std::array<std::string, 2> clock_lines(const RaceChoice& choice, const TitleClips& clips,
                                       const profile::Profile& profile) {
    // Two empty strings, which also make the caller take back the room under the lines.
    if (choice.mode != Mode::Solo) return {};
    const auto best = profile.best_times.find(race::race_key(choice, editor::EditorRun{}));
    const float ghost = best != profile.best_times.end() ? best->second : scene_ghost_default_time;
    // Slot 2 is Solo's in `clip_slot_of`; while another slot's clip is on display the clock stays
    // at 96. After 4.5 seconds of Solo's clip it reads 100.5, and it runs on when the clip loops,
    // since only the frame index wraps.
    const float player =
        scene_player_start_time + (clips.display.shown && clips.display.slot == 2 ? clips.display.clock : 0.0f);
    return {translate("show-you-time", {{"time", veldra::race_time_text(player)}}),
            translate("show-ghost-time", {{"time", veldra::race_time_text(ghost)}})};
}

} // namespace

void write_scene_texts(const RaceChoice& choice, const TitleClips& clips, const profile::Profile& profile,
                       Query<Mut<Text>, With<SceneTitle>> titles, Query<Mut<Text>, With<SceneCaption>> captions,
                       Query<Mut<Text>, Mut<Style>, With<SceneTimes>> times) {
    // The mode's name is translated first, then set into the translated title phrase.
    const std::string title = translate("show-how-it-works", {{"mode", translate(mode_key(choice.mode))}});
    for (auto [text] : titles)
        write(text, title);
    const std::string caption = translate(caption_key(choice.mode));
    for (auto [text] : captions)
        write(text, caption);

    const std::array<std::string, 2> lines = clock_lines(choice, clips, profile);
    // Counts across the nodes met, so the first gets the player's line and the second the ghost's;
    // stopping at the array's size keeps the index in range.
    std::size_t met = 0;
    for (auto [text, style] : times.in_spawn_order()) {
        if (met == lines.size()) break;
        const std::string& line = lines[met++];
        write(text, line);
        // An empty line resets the margin, so leaving Solo undoes the room that its times were
        // given.
        const Edges room = line.empty() ? Edges{} : edge::bottom(scene_time_room);
        if (style->margin != room) style.edit().margin = room;
    }
}

} // namespace halvoria
