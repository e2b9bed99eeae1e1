#pragma once

#include "editor/apply.hpp"
#include "editor/editor_state.hpp"
#include "veldra-engine/window/clipboard.hpp"

// The editor's share panel and its community window: the course as a share code on the clipboard, a pasted code, and
// the community library's tracks to play, import and publish.
namespace halvoria::editor {

/// Puts the course's share code on the clipboard.
void copy_code(const EditorCourse& course, EditorMessage& message, Clipboard* clipboard);

/// Reads the clipboard's code for the share panel, which shows the level or why there is none.
void paste_for_panel(SharePaste& paste, Clipboard* clipboard, const EditorData& data);

/// Keeps the pasted level as an own track and opens it.
void import_pasted(Editor& editor, ActionContext& context);

/// Carries out what the community window's action comes to: a search to type, a list to fetch, a message, a track
/// to import or one to race at once.
void community(Editor& editor, ActionContext& context, CommunityAction action);

/// Queues the course's upload to the community library and shows the library.
void publish(const EditorCourse& course, Panels& panels, EditorMessage& message);

} // namespace halvoria::editor
