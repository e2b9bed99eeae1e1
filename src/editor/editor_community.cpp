/*
 * Runs the community panel's exchange with the server once per frame. The tick first works out the
 * state of the link, whose return to Ready may ask for a refresh that the next step already
 * carries out; then requests go out, answers come in and finished site pictures are taken over.
 * The developer's automatic steps come last and work by pushing actions, so they judge the view as
 * this frame left it.
 */
#include "editor/editor_community.hpp"

#include "base/i18n.hpp"
#include "base/online.hpp"
#include "editor/dev_switches.hpp"
#include "editor/site_pictures.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"

#include <algorithm>

namespace halvoria::editor {
namespace {

constexpr Logger logger{"halvoria::editor"};

void follow_link(Editor& editor, CommunityLink link) {
    CommunityView& view = editor.panels.community;
    const auto now = static_cast<std::uint8_t>(link);
    // Acts on changes alone. The first link seen does not count as coming back, since view.link
    // still holds no_link_yet then.
    if (now == view.link) return;
    // Coming back online with the panel open fetches the list that could not be had.
    if (view.link != no_link_yet && link == CommunityLink::Ready && view.open) editor.panels.community_refresh = true;
    view.link = now;
}

void talk_to_server(online::Online* online, Editor& editor, CommunityLink link, float seconds) {
    CommunityView& view = editor.panels.community;
    if (editor.panels.community_refresh) {
        editor.panels.community_refresh = false;
        community_set_status(view, link);
        editor.hud_dirty = true;
    }
    if (!view.requests.empty()) {
        if (online) {
            community_send(view, *online);
        } else {
            // Dropped, not kept, so that they do not go out late once the connection returns.
            view.requests.clear();
            community_set_status(view, link);
        }
        editor.hud_dirty = true;
    }
    // Noted before community_update, which may clear saved_track: set before and unset after is
    // what marks the answer.
    const bool answered = online && online->saved_track;
    // A closed panel is still updated while an answer is awaited.
    if (online && (view.open || view.waiting) && community_update(view, *online, seconds)) editor.hud_dirty = true;
    // The server's answer ends the wait that the message spoke of, and its own notice says that the track is shared.
    if (answered && !online->saved_track && editor.message.text == translate("work-publishing")) editor.message = {};
}

void take_pictures(Editor& editor, Mut<Assets<Image>>& images) {
    CommunityView& view = editor.panels.community;
    const bool finished =
        std::ranges::any_of(view.picture_loads, [](const auto& load) { return load.second.is_finished(); });
    // The images are opened for editing only once a load has finished, so other frames leave them
    // untouched.
    if (!finished || !poll_site_shots(view, images.edit())) return;
    if (view.open || view.share_open) editor.hud_dirty = true;
}

void publish_for_developer(const Editor& editor, CommunityLink link, DevSwitchState& state, Mut<UiActions>& actions) {
    const std::uint32_t count = state.publish_frames;
    // Zero means not asked for. Counts 1 to 240 just wait, and from 241 on each frame tries. If
    // the course still has problems or the link is not ready at 999, the count reaches 1000 and
    // the attempt is given up.
    if (count == 0 || count >= publish_done) return;
    if (count <= publish_after_frames || !editor.course.problems.empty() || link != CommunityLink::Ready) {
        state.publish_frames = count + 1;
        return;
    }
    // Jumps straight to the final count, so the action is pushed once.
    state.publish_frames = publish_done;
    logger.info("dev: publishing \"{}\" with {} route points", editor.course.name, editor.course.route.size());
    actions.edit().push(Action(EditorAction(EditorAction::Publish)));
}

void browse_for_developer(const Editor& editor, Mut<UiActions>& actions) {
    // No step is remembered; the view alone decides. A frame without a detail can open the first
    // card, and a later one whose detail has its level can play it.
    const CommunityView& view = editor.panels.community;
    if (!view.open) return;
    if (env_text("HALVORIA_EDITOR_OPEN") && !view.detail && view.list.state == TrackList::Cards &&
        !view.list.cards.empty()) {
        logger.info("dev: {} courses listed, opening the first", view.list.cards.size());
        actions.edit().push(Action(EditorAction(CommunityAction(CommunityAction::Open, 0))));
    }
    if (env_text("HALVORIA_EDITOR_PLAY") && view.detail && view.detail->level) {
        logger.info("dev: playing \"{}\" by {}", view.detail->card.title, view.detail->card.author);
        actions.edit().push(Action(EditorAction(CommunityAction(CommunityAction::Play))));
    }
}

} // namespace

void editor_community_tick(online::Online* online, Editor& editor, const RealClock& clock, Mut<Assets<Image>> images,
                           DevSwitchState& dev, Mut<UiActions> actions) {
    const CommunityLink link = online ? community_link(*online) : CommunityLink::Offline;
    follow_link(editor, link);
    talk_to_server(online, editor, link, clock.delta());
    take_pictures(editor, images);
    publish_for_developer(editor, link, dev, actions);
    browse_for_developer(editor, actions);
}

} // namespace halvoria::editor
