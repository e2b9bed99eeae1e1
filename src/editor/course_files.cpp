/*
 * Moves courses between the editor and the files of the player's own tracks. The course's `file`
 * ties the two together: it decides whether a save may overwrite, which old file a rename removes,
 * and whether a deletion leaves the open course without a file. Opening replaces the course first
 * and then brings tiles, camera, site choice and world build into line with it. Importing does the
 * same and ends in an ordinary save. Saving and deleting list the tracks anew, so an index into
 * the old list must not be used after them.
 */
#include "editor/course_files.hpp"

#include "base/i18n.hpp"
#include "course/level_conversion.hpp"
#include "course/own_tracks.hpp"
#include "editor/tray.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace halvoria::editor {
namespace {

constexpr Logger logger{"halvoria::editor::files"};

// Compares the spelling of the paths without asking the disk, so it also works for a file that
// does not exist yet. "a/./b" equals "a/b", but links are not followed.
bool same_file(const Path& a, const Path& b) {
    return a.lexically_normal() == b.lexically_normal();
}

// Only a file directly in `folder` counts, not one in a folder below it.
bool lies_in(const Path& file, const Path& folder) {
    return same_file(file.parent_path(), folder);
}

} // namespace

bool save_course(Editor& editor, const Path& folder) {
    // A course whose name was typed away would be listed as a blank line: it is saved under the name that opening a
    // nameless level gives it, and keeps that name once the file is written.
    const std::string name = trim(editor.course.name).empty() ? own_track_name(editor.course.site) : editor.course.name;
    // The clash is judged by file and not by name, so two names that lead to the same stem cannot
    // both be saved.
    const Path path = folder / (course::level_file_stem(name) + ".toml");
    const bool own_file = editor.course.file && same_file(*editor.course.file, path);
    if (path_exists(path) && !own_file) {
        editor.say(translate("editor-name-taken", {{"name", name}}), false);
        return false;
    }
    course::LevelFile level = editor.course.level_file();
    // The level was made from the course, whose own name may still be blank.
    level.name = name;
    // A course that no list shows and no race can load is not worth a file that looks saved.
    if (level.route.size() < 2 || level.pieces.empty()) {
        editor.say(translate("editor-save-too-short"), false);
        return false;
    }
    // Nothing in the editor has changed up to here, so a failed write leaves the course unsaved
    // and tied to its former file.
    if (const auto written = replace_file(path, course::level_to_text(level)); !written) {
        editor.say(translate("editor-save-failed", {{"error", written.error().message()}}), false);
        return false;
    }
    // The old file goes only after the new one is written, so a failure never costs both. A file
    // opened from another folder is left where it is, and a failed removal does not undo the save.
    if (editor.course.file && !own_file && lies_in(*editor.course.file, folder)) {
        // The course was renamed; its old file would list it twice.
        std::error_code ignored;
        std::filesystem::remove(*editor.course.file, ignored);
    }
    editor.course.name = name;
    editor.course.file = path;
    editor.course.unsaved = false;
    editor.panels.own_tracks = course::list_own_tracks(folder);
    editor.hud_dirty = true;
    editor.say(translate("editor-saved", {{"name", name}}), true);
    logger.info("saved \"{}\" as {}", name, path_text(path));
    return true;
}

bool import_level(Editor& editor, ActionContext& context, const course::LevelFile& level, const Path& folder) {
    std::vector<std::string> names;
    for (const course::OwnTrack& track : course::list_own_tracks(folder))
        names.push_back(track.name);
    const std::string name = course::unique_track_name(level.name, names);
    // Taken before loading, which drops the history and replaces the course.
    const CourseSnapshot before = editor.course.snapshot_with_title();
    if (!editor.load_level(context.data, level)) {
        editor.say(translate("editor-cannot-open"), false);
        return false;
    }
    // Loading forgot the history; one Undo goes back to the course that was open.
    editor.course.history.push(before);
    rebuild_tiles(editor, context.data);
    editor.course.name = name;
    // Without a file the save below treats the course as new: it refuses to overwrite an existing
    // file, and it does not take the formerly open course's file for the old one of a rename.
    editor.course.file.reset();
    editor.course.unsaved = true;
    editor.hud_dirty = true;
    request_build(editor, context.wanted, context.pending);
    if (context.choice.site != editor.course.site) context.choice.site = editor.course.site;
    const bool saved = save_course(editor, folder);
    // Only the focus moves: how far the camera stands off stays the player's.
    if (!editor.course.route.empty()) {
        for (const CameraHandle& camera : context.cameras)
            camera.orbit->focus = editor.course.route.back().position;
    }
    // `save_course` has already said why, so its message is left standing.
    if (!saved) return false;
    editor.say(translate("editor-imported", {{"name", name}}), true);
    return true;
}

std::optional<course::OwnTrack> own_track(std::optional<Path>& parked, std::span<const course::OwnTrack> tracks,
                                          std::size_t index) {
    // The parked path is cleared even when its track is no longer listed. The index is not tried
    // in that case, since it could open a different track.
    if (const auto path = std::exchange(parked, std::nullopt)) {
        const auto found = std::ranges::find(tracks, *path, &course::OwnTrack::path);
        if (found == tracks.end()) return std::nullopt;
        return *found;
    }
    if (index >= tracks.size()) return std::nullopt;
    return tracks[index];
}

bool load_track(Editor& editor, ActionContext& context, const course::OwnTrack& track) {
    const auto text = read_text_file(track.path);
    if (!text) return false;
    const auto level = course::level_from_text(*text);
    if (!level) return false;
    // Unlike an import, this pushes no snapshot afterwards, so Undo does not lead back to the
    // course that was open.
    if (!editor.load_level(context.data, *level)) {
        editor.say(translate("work-load-failed"), false);
        return false;
    }
    rebuild_tiles(editor, context.data);
    editor.panels.levels = false;
    // The next save under the same name then overwrites this file instead of finding the name
    // taken.
    editor.course.file = track.path;
    if (!editor.course.route.empty()) focus_camera(context.cameras, editor.course.route.back().position);
    if (context.choice.site != track.site) context.choice.site = track.site;
    request_build(editor, context.wanted, context.pending);
    editor.say(translate("work-loaded", {{"name", track.name}}), true);
    return true;
}

void delete_track(EditorCourse& course, EditorSelection& selection, EditorMessage& message,
                  std::vector<course::OwnTrack>& tracks, std::size_t index) {
    // Arming belongs to one index: with track 2 armed, a call for track 3 arms 3 and deletes
    // nothing.
    if (selection.delete_armed != index) {
        selection.delete_armed = index;
        message.say(translate("work-delete-ask"), false);
        return;
    }
    selection.delete_armed.reset();
    if (index >= tracks.size()) return;
    const course::OwnTrack track = tracks[index];
    std::error_code error;
    // Links and ".." are resolved on both sides before comparing, so a listed path that really
    // leads out of the levels folder is not deleted.
    const auto folder = std::filesystem::weakly_canonical(course::levels_folder(), error);
    const auto file = std::filesystem::weakly_canonical(track.path, error);
    if (error || file.parent_path() != folder) return;
    // `remove` gives false without an error when the file was already gone, which is why the
    // message below has its own text for that case.
    if (std::filesystem::remove(file, error) && !error) {
        // The course stays open with its content, but no file holds it any more.
        if (course.file && std::filesystem::weakly_canonical(*course.file, error) == file) {
            course.file.reset();
            course.unsaved = true;
        }
        message.say(translate("work-deleted", {{"name", track.name}}), true);
    } else {
        message.say(translate("work-delete-failed", {{"error", error ? error.message() : "not found"}}), false);
    }
    // Listed anew after a failure too, so a file that vanished by other means also leaves the
    // list.
    tracks = course::list_own_tracks(course::levels_folder());
}

} // namespace halvoria::editor
