#pragma once

#include "base/site_id.hpp"
#include "editor/edited_course.hpp"

#include <cstddef>
#include <vector>

namespace halvoria::editor {

/// One course to go back to: its lists and the site they stand on. A paste or an import brings a course of another
/// site, and going back must bring the old site with the old pieces, or a save would write them under the wrong map.
struct CourseSnapshot {
    EditedCourse lists;
    course::SiteId site = course::SiteId::Fennhalde;
};

/// Courses to go back and forward to, oldest first.
struct History {
    /// Snapshots that undo keeps.
    static constexpr std::size_t limit = 120;

    std::vector<CourseSnapshot> undo_list;
    std::vector<CourseSnapshot> redo_list;

    /// Before a change: keeps the course, and forgets what was undone.
    void push(CourseSnapshot snapshot);

    /// False when there is nothing to go back to.
    bool undo(EditedCourse& course, course::SiteId& site);
    bool redo(EditedCourse& course, course::SiteId& site);

    void clear();
};

} // namespace halvoria::editor
