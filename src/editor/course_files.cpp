#include "editor/course_files.hpp"

#include "base/i18n.hpp"
#include "course/own_tracks.hpp"
#include "editor/tray.hpp"
#include "veldra-base/log.hpp"

#include <system_error>

namespace halvoria::editor {
namespace {

constexpr Logger logger{"halvoria::editor::files"};

bool same_file(const Path& a, const Path& b) {
    return a.lexically_normal() == b.lexically_normal();
}

bool lies_in(const Path& file, const Path& folder) {
    return same_file(file.parent_path(), folder);
}

} // namespace

bool save_course(Editor& editor, const Path& folder) {
    const Path path = folder / (course::level_file_stem(editor.course.name) + ".toml");
    const bool own_file = editor.course.file && same_file(*editor.course.file, path);
    if (path_exists(path) && !own_file) {
        editor.say(translate("editor-name-taken", {{"name", editor.course.name}}), false);
        return false;
    }
    const course::LevelFile level = editor.course.level_file();
    // A course that no list shows and no race can load is not worth a file that looks saved.
    if (level.route.size() < 2 || level.pieces.empty()) {
        editor.say(translate("editor-save-too-short"), false);
        return false;
    }
    if (const auto written = replace_file(path, course::level_to_text(level)); !written) {
        editor.say(translate("editor-save-failed", {{"error", written.error().message()}}), false);
        return false;
    }
    if (editor.course.file && !own_file && lies_in(*editor.course.file, folder)) {
        // The course was renamed; its old file would list it twice.
        std::error_code ignored;
        std::filesystem::remove(*editor.course.file, ignored);
    }
    editor.course.file = path;
    editor.course.unsaved = false;
    editor.own_tracks = course::list_own_tracks(folder);
    editor.hud_dirty = true;
    editor.say(translate("editor-saved", {{"name", editor.course.name}}), true);
    logger.info("saved \"{}\" as {}", editor.course.name, path_text(path));
    return true;
}

bool import_level(Editor& editor, ActionContext& context, const course::LevelFile& level, const Path& folder) {
    std::vector<std::string> names;
    for (const course::OwnTrack& track : course::list_own_tracks(folder))
        names.push_back(track.name);
    const std::string name = course::unique_track_name(level.name, names);
    const EditedCourse before = editor.course;
    if (!editor.load_level(context.data, level)) {
        editor.say(translate("editor-cannot-open"), false);
        return false;
    }
    // Loading forgot the history; one Undo goes back to the course that was open.
    editor.course.history.push(before);
    rebuild_tiles(editor, context.data);
    editor.course.name = name;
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
    if (!saved) return false;
    editor.say(translate("editor-imported", {{"name", name}}), true);
    return true;
}

} // namespace halvoria::editor
