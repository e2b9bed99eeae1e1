/*
 * Carries courses between the editor, the clipboard and the community panel. Courses leave as
 * share codes, either straight to the clipboard or inside an upload request; pasted and community
 * levels come in through the `import_level` service. Requests are only queued on the panel here,
 * so the message after `publish` says that it is under way, not that it succeeded. Pasting takes
 * two steps: `paste_for_panel` checks the text and keeps the level, and `import_pasted` uses it
 * later.
 */
#include "editor/sharing.hpp"

#include "base/i18n.hpp"
#include "base/played_track.hpp"
#include "course/level_conversion.hpp"
#include "course/share_code.hpp"
#include "course/shared_courses.hpp"
#include "editor/level_measures.hpp"
#include "editor/pasted_code.hpp"
#include "veldra-base/text.hpp"

#include <variant>

namespace halvoria::editor {
namespace {

/// A course needs this many points to be published.
constexpr std::size_t publish_points = 4;

} // namespace

void copy_code(const EditorCourse& course, EditorMessage& message, Clipboard* clipboard) {
    const std::string code = course::level_to_share_code(course.level_file());
    if (!clipboard || !clipboard->set_text(code)) {
        message.say(translate("work-clipboard-unavailable"), false);
        return;
    }
    message.say(translate("work-code-copied"), true);
}

void paste_for_panel(SharePaste& paste, Clipboard* clipboard, const EditorData& data) {
    // A missing clipboard is turned into the same error as a failed read, so both end in the one
    // message below.
    const auto text = clipboard ? clipboard->text() : std::unexpected(ClipboardError{});
    if (!text) {
        paste = {.message = translate("work-paste-empty")};
        return;
    }
    const PastedCode checked = check_pasted_code(*text, data);
    // The whole state is replaced, so a level from an earlier paste doesn't survive a newer one.
    paste = {.level = checked.level, .message = checked.message};
}

void import_pasted(Editor& editor, ActionContext& context) {
    if (!editor.panels.paste.level) {
        editor.say(translate("work-paste-first"), false);
        return;
    }
    if (context.services && context.services->import_level)
        (void)context.services->import_level(editor, context, *editor.panels.paste.level);
    // Cleared only after the import, which reads the level from this same state. The service's
    // result is not used, so the panel closes either way.
    editor.panels.community.share_open = false;
    editor.panels.paste = {};
}

// `community_action` works on the panel's state and returns what is left for the editor to do. An
// outcome that matches no branch needs nothing more here.
void community(Editor& editor, ActionContext& context, CommunityAction action) {
    const CommunityOutcome outcome = community_action(editor.panels.community, action);
    if (std::holds_alternative<outcome::Search>(outcome)) {
        editor.typing = Typing::CommunitySearch;
    } else if (std::holds_alternative<outcome::Reload>(outcome)) {
        editor.panels.community_refresh = true;
    } else if (const auto* message = std::get_if<outcome::Message>(&outcome)) {
        editor.say(message->text, message->ok);
    } else if (const auto* imported = std::get_if<outcome::Import>(&outcome)) {
        if (context.services && context.services->import_level)
            (void)context.services->import_level(editor, context, imported->level);
        editor.panels.community.open = false;
    } else if (const auto* play = std::get_if<outcome::Play>(&outcome)) {
        const course::SharedCourse shared{play->card.title, std::string(without_tag(play->card.author)),
                                          course::level_to_text(play->level)};
        // Comes before the race choice and the panel are touched, so a failure leaves both as they
        // were and only shows a message.
        const auto track = course::take_shared_course(shared, context.pending);
        if (!track) {
            editor.say(translate("work-cant-start"), false);
            return;
        }
        if (context.played) context.played->track = menu::PlayedTrack{play->card.id, track->path};
        context.choice.own_course = *track;
        context.choice.mode = Mode::Solo;
        editor.panels.community.requests.emplace_back(request::Played{play->card.id});
        editor.panels.community.open = false;
        if (context.requests) {
            // The two belong together: `start` takes effect on the title menu, and `leave` is what
            // leads back there.
            context.requests->start = true;
            context.requests->leave = true;
        }
    }
}

// Refuses a course with fewer than four points or with any open problem: three points are too few,
// and four with one problem fail as well.
void publish(const EditorCourse& course, Panels& panels, EditorMessage& message) {
    if (course.route.size() < publish_points || !course.problems.empty()) {
        message.say(translate("work-publish-not-ready"), false);
        return;
    }
    CommunityView& community = panels.community;
    // Taken once, so that the share code, the size and the difficulty all describe the same state
    // of the course.
    const course::LevelFile level = course.level_file();
    const CourseSize size = course_size(level);
    std::optional<std::uint64_t> id;
    // Names are looked up in lower case, so "My Track" and "my track" find the same entry. If
    // there is one, the upload carries its id; otherwise the id stays empty.
    if (const auto own = community.own.find(to_lower(course.name)); own != community.own.end()) id = own->second;
    community.requests.emplace_back(request::Upload{.id = id,
                                                    .title = course.name,
                                                    .level = course::level_to_share_code(level),
                                                    .pieces = size.pieces,
                                                    .points = size.points,
                                                    .length = size.length,
                                                    .height = size.height,
                                                    .site = static_cast<std::uint8_t>(course.site),
                                                    .difficulty = track_hardness(level)});
    // Only a panel that was closed is opened and refreshed; one already open keeps its present
    // list for now.
    if (!community.open) {
        community.open = true;
        panels.community_refresh = true;
    }
    message.say(translate("work-publishing"), true);
}

} // namespace halvoria::editor
