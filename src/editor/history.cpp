#include "editor/history.hpp"

#include <utility>

namespace halvoria::editor {
namespace {

/// Makes the newest snapshot of `from` the course, and keeps the course that was current in `to`.
bool step(std::vector<CourseSnapshot>& from, std::vector<CourseSnapshot>& to, CourseSnapshot& course) {
    if (from.empty()) return false;
    const bool other_course = from.back().title.has_value();
    to.push_back(std::exchange(course, std::move(from.back())));
    from.pop_back();
    // The step over an edit in one direction is one over the same edit in the other: it leaves the title alone.
    if (!other_course) to.back().title.reset();
    return true;
}

} // namespace

void History::push(CourseSnapshot snapshot) {
    undo_list.push_back(std::move(snapshot));
    if (undo_list.size() > limit) undo_list.erase(undo_list.begin());
    redo_list.clear();
}

bool History::undo(CourseSnapshot& course) {
    return step(undo_list, redo_list, course);
}

bool History::redo(CourseSnapshot& course) {
    return step(redo_list, undo_list, course);
}

void History::clear() {
    undo_list.clear();
    redo_list.clear();
}

} // namespace halvoria::editor
