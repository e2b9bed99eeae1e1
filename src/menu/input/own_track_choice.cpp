#include "menu/input/own_track_choice.hpp"

#include "menu/input/menu_actions.hpp"

#include <system_error>

namespace halvoria::menu {

std::optional<course::OwnTrack> renamed_choice(const course::OwnTrack& chosen, std::span<const course::OwnTrack> listed,
                                               const std::optional<std::filesystem::path>& edited_file) {
    std::optional<std::size_t> at = course::position_of(chosen, listed);
    const bool same_file = at.has_value();
    if (!at) {
        // A file that is only missing from the list, such as a shared course in the cache, stays chosen.
        std::error_code error;
        if (!edited_file || std::filesystem::exists(chosen.path, error) || error) return std::nullopt;
        at = course::position_of(course::OwnTrack{.path = *edited_file}, listed);
        if (!at) return std::nullopt;
    }
    course::OwnTrack now = listed[*at];
    // The ticket names the level already put into the pending slot, which the rename did not change.
    now.ticket = chosen.ticket;
    if (same_file) now.path = chosen.path;
    if (now == chosen) return std::nullopt;
    return now;
}

void follow_renamed_track(Mut<RaceChoice> choice, const course::OwnTrackFiles& files, const editor::Editor* editor) {
    if (!choice->own_course) return;
    const std::optional<std::filesystem::path> edited = editor ? editor->course.file : std::nullopt;
    if (std::optional<course::OwnTrack> now = renamed_choice(*choice->own_course, files.tracks, edited))
        choose_own_track(choice.edit(), *now);
}

} // namespace halvoria::menu
