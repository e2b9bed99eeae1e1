#pragma once

#include <atomic>

namespace halvoria::editor {

/// Set by the menu's "new course": the editor, as it opens, takes it (reads and clears it in one step) and then starts
/// an empty course instead of the race choice's.
inline std::atomic<bool> new_course_flag{false};

} // namespace halvoria::editor
