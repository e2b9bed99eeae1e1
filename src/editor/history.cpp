#include "editor/history.hpp"

#include <utility>

namespace halvoria::editor {
namespace {

/// Makes the newest snapshot of `from` the course, and keeps the course that was current in `to`.
bool step(std::vector<CourseSnapshot>& from, std::vector<CourseSnapshot>& to, EditedCourse& course,
          course::SiteId& site) {
    if (from.empty()) return false;
    CourseSnapshot& newest = from.back();
    to.push_back({std::exchange(course, std::move(newest.lists)), std::exchange(site, newest.site)});
    from.pop_back();
    return true;
}

} // namespace

void History::push(CourseSnapshot snapshot) {
    undo_list.push_back(std::move(snapshot));
    if (undo_list.size() > limit) undo_list.erase(undo_list.begin());
    redo_list.clear();
}

bool History::undo(EditedCourse& course, course::SiteId& site) {
    return step(undo_list, redo_list, course, site);
}

bool History::redo(EditedCourse& course, course::SiteId& site) {
    return step(redo_list, undo_list, course, site);
}

void History::clear() {
    undo_list.clear();
    redo_list.clear();
}

} // namespace halvoria::editor
