#include "editor/history.hpp"

#include <utility>

namespace halvoria::editor {

void History::push(const EditedCourse& course) {
    undo_list.push_back(course);
    if (undo_list.size() > limit) undo_list.erase(undo_list.begin());
    redo_list.clear();
}

bool History::undo(EditedCourse& course) {
    if (undo_list.empty()) return false;
    redo_list.push_back(std::exchange(course, std::move(undo_list.back())));
    undo_list.pop_back();
    return true;
}

bool History::redo(EditedCourse& course) {
    if (redo_list.empty()) return false;
    undo_list.push_back(std::exchange(course, std::move(redo_list.back())));
    redo_list.pop_back();
    return true;
}

void History::clear() {
    undo_list.clear();
    redo_list.clear();
}

} // namespace halvoria::editor
