#pragma once

#include "base/site_id.hpp"
#include "editor/edited_course.hpp"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace halvoria::editor {

/// What a course is saved as: its name and the own-track file it was loaded from or saved to.
struct CourseTitle {
    std::string name;
    std::optional<std::filesystem::path> file;
};

/// One course to go back to: its lists and the site they stand on. A paste or an import brings a course of another
/// site, and going back must bring the old site with the old pieces, or a save would write them under the wrong map.
struct CourseSnapshot {
    EditedCourse lists;
    course::SiteId site = course::SiteId::Fennhalde;
    /// Only for a step that put another course in its place: going back brings its name and file back too, or a save
    /// would write it over the file of the course that replaced it. An edit leaves it empty, so that a step back over
    /// it keeps the name the player typed and the file the course was saved to since.
    std::optional<CourseTitle> title;
};

/// Courses to go back and forward to, oldest first.
struct History {
    /// Snapshots that undo keeps.
    static constexpr std::size_t limit = 120;

    std::vector<CourseSnapshot> undo_list;
    std::vector<CourseSnapshot> redo_list;

    /// Before a change: keeps the course, and forgets what was undone.
    void push(CourseSnapshot snapshot);

    /// Swaps the newest snapshot with `course`, whose title must be set: the course keeps its title when the step
    /// brings none. False when there is nothing to go back to.
    bool undo(CourseSnapshot& course);
    bool redo(CourseSnapshot& course);

    void clear();
};

} // namespace halvoria::editor
