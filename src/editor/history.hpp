#pragma once

#include "editor/edited_course.hpp"

#include <cstddef>
#include <vector>

namespace halvoria::editor {

/// Courses to go back and forward to, oldest first.
struct History {
    /// Snapshots that undo keeps.
    static constexpr std::size_t limit = 120;

    std::vector<EditedCourse> undo_list;
    std::vector<EditedCourse> redo_list;

    /// Before a change: keeps the course, and forgets what was undone.
    void push(const EditedCourse& course);

    /// False when there is nothing to go back to.
    bool undo(EditedCourse& course);
    bool redo(EditedCourse& course);

    void clear();
};

} // namespace halvoria::editor
