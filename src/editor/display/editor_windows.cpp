// The editor's windows: own tracks, help, share, community, the not-saved question and the first steps.
#include "base/i18n.hpp"
#include "course/share_code.hpp"
#include "course/site.hpp"
#include "editor/apply.hpp"
#include "editor/display/editor_hud.hpp"
#include "editor/display/panel_parts.hpp"
#include "editor/track_browser.hpp"
#include "ui/kit.hpp"
#include "veldra-base/text.hpp"

#include "editor/level_measures.hpp"
#include "veldra-engine/ui/pointer.hpp"
#include <fmt/format.h>

#include <array>

namespace halvoria::editor {
namespace {

/// Logical pixels of the windows' cards.
constexpr float own_tracks_width = 740.0f;
// Three help columns of 400 would need more than this, so the four groups of `help_groups` fall
// into lines of at most two columns.
constexpr float help_width = 900.0f;
constexpr float share_width = 780.0f;
constexpr float community_width = 1360.0f;
constexpr float confirm_width = 580.0f;
// Three step boxes of 296 and two gaps of 18 take 924 of it. The row in `first_steps` doesn't
// wrap, so a fourth step or wider boxes need a wider card.
constexpr float intro_width = 980.0f;
// 56 less than `community_width`; the two belong together, so change one with the other.
constexpr float browser_width = 1304.0f;
/// Own tracks that the list shows; the rest stay unlisted.
constexpr std::size_t listed_tracks = 10;
/// Characters of a share code that fit on its line.
constexpr std::size_t whole_code = 60;
// Characters kept once a code is longer than `whole_code`. It stays the smaller of the two, so a
// cut line shows less of its code than the longest uncut one.
constexpr std::size_t cut_code = 56;

TextStyle heading(float size, Color color = look::light) {
    return editor_text(size, 0, color);
}

TextStyle running(float size, Color color) {
    return editor_text(size, 1, color);
}

/// The site's title in the current language.
std::string shown_site(SiteId site) {
    return named("site", course::site_row(site).title);
}

// Entries that don't fit move to the next line instead of running past the card's edge, which
// matters because translated labels sit in buttons of fixed width.
UiBuilder wrap_row(UiBuilder parent, float gap = 8) {
    return parent.row({.wrap = true, .align = Align::Center, .gap = gap});
}

// Takes a translation key, not finished text. The action may be a bare kind such as
// `EditorAction::Levels` or an `EditorAction` with its arguments, as both convert to `Action`.
UiBuilder plain(UiBuilder parent, std::string_view key, Action action, float width) {
    return button(parent, translate(key), action, {.width = width});
}

// The button is marked twice: `.primary` goes into its options, and the `Primary` component is
// attached to the finished button so that it can be found as such. Keep both.
UiBuilder primary(UiBuilder parent, std::string_view key, Action action, float width) {
    return button(parent, translate(key), action, {.primary = true, .width = width, .height = 52, .font_size = 18})
        .with(Primary{});
}

// With no saved tracks a line of text stands in for the list, and the closing row is still built,
// so a new track, a code or the community can be reached from an empty window.
void own_tracks(const PanelSources& from) {
    const Editor& editor = from.editor;
    const UiBuilder card = editor_modal(from.commands, own_tracks_width);
    card.text(translate("editor-your-tracks"), heading(28));
    if (editor.panels.own_tracks.empty()) card.text(translate("editor-none-saved"), running(15, look::grey_blue));
    // The smaller of the two counts bounds the loop: 3 tracks give 3 rows, 14 give 10.
    for (std::size_t k = 0; k < std::min(editor.panels.own_tracks.size(), listed_tracks); ++k) {
        const course::OwnTrack& track = editor.panels.own_tracks[k];
        // The actions carry the row's position in `own_tracks`, not the track itself, so the
        // list's order has to stay the same until a press is handled. The cast can't lose anything
        // while `listed_tracks` is 10.
        const auto index = static_cast<std::uint16_t>(k);
        const UiBuilder row = wrap_row(card);
        const UiBuilder names = row.column({.width = 260, .shrink = 0, .pick = Pick::Ignore});
        names.text(track.name, heading(16));
        names.text(shown_site(track.site), running(12, look::grey_blue));
        plain(row, "editor-load", EditorAction{EditorAction::LevelLoad, index}, 90);
        // The last argument tells the two ways of playing apart: 0 is solo, 1 is with rivals, as
        // in the next button.
        plain(row, "editor-solo", EditorAction{EditorAction::LevelPlay, index, 0}, 80);
        plain(row, "editor-rivals", EditorAction{EditorAction::LevelPlay, index, 1}, 100);
        // The row whose index equals `delete_armed` asks for confirmation in place of its delete
        // label. Both labels send the same `LevelDelete`, so the handler of that action tells the
        // first press from the second.
        plain(row, editor.selection.delete_armed == k ? "editor-sure" : "editor-delete",
              EditorAction{EditorAction::LevelDelete, index}, 104);
    }
    // The four buttons and their three gaps of 8 take 684 of the card's 740. A wider button here
    // may push the last one onto a second line.
    const UiBuilder closing = wrap_row(card);
    plain(closing, "editor-new-track", EditorAction::LevelNew, 160);
    // Opens the share window, where the code is then pasted with `SharePaste`; the same label
    // therefore stands for two different actions.
    plain(closing, "editor-paste-code", EditorAction::Share, 160);
    plain(closing, "editor-community-tracks", EditorAction::Community, 210);
    // Closing sends the same kind as the button that opens this window from the advanced panel.
    // Help, share and community are closed by their own kinds in the same way.
    plain(closing, "editor-close", EditorAction::Levels, 130);
}

struct HelpRow {
    std::string_view keys;
    std::string_view meaning;
    /// False: `keys` are shown as they stand.
    bool keys_translated = true;
};

// Holds views, so headings and row texts must outlive the group. `help_groups` meets this by using
// string literals.
struct HelpGroup {
    std::string_view heading;
    std::vector<HelpRow> rows;
};

// Builds the table anew on each call. Rows ending in `false` name keys that read the same in every
// language; the others give a translation key for both halves. "editor-help-turn" serves both Q /
// E and the orbit row, so rewording it changes two lines.
std::vector<HelpGroup> help_groups() {
    return {
        {"editor-build",
         {{"editor-help-pick-keys", "editor-help-pick"},
          {"editor-help-place-keys", "editor-help-place"},
          {"editor-help-height-keys", "editor-help-height"},
          {"Q / E", "editor-help-turn", false},
          {"+ / -", "editor-help-size", false},
          {"editor-help-trap-keys", "editor-help-trap"}}},
        {"editor-edit",
         {{"editor-help-select-keys", "editor-help-select"},
          {"editor-help-change-keys", "editor-help-change"},
          {"editor-help-delete-keys", "editor-help-delete"},
          {"editor-help-undo-keys", "editor-help-undo"}}},
        {"editor-help-view",
         {{"editor-help-orbit-keys", "editor-help-turn"},
          {"editor-help-zoom-keys", "editor-help-zoom"},
          {"editor-help-pan-keys", "editor-help-pan"},
          {"F", "editor-help-whole", false},
          {"C", "editor-help-focus", false}}},
        {"editor-help-track",
         {{"F5 / F6", "editor-help-test", false},
          {"editor-key-save", "editor-help-save"},
          {"editor-help-code-keys", "editor-help-code"},
          {"Esc", "editor-help-escape", false}}},
    };
}

void help(const PanelSources& from) {
    const UiBuilder card = editor_modal(from.commands, help_width);
    card.text(translate("editor-help-title"), heading(28));
    const UiBuilder columns = card.row({.wrap = true, .gap = {16, 36}});
    // The returned vector lives until the loop ends, so the references into it stay valid.
    for (const HelpGroup& group : help_groups()) {
        const UiBuilder column = columns.column({.width = 400, .gap = 5});
        caption(column, translate(group.heading));
        for (const HelpRow& row : group.rows) {
            // The two texts of 200 and 188 and the gap of 12 fill the column's 400 exactly.
            // Neither may shrink, so the meanings line up below each other.
            const UiBuilder line = column.row({.gap = 12, .pick = Pick::Ignore});
            line.text(row.keys_translated ? translate(row.keys) : std::string(row.keys), running(14, look::light),
                      {.width = 200, .shrink = 0, .pick = Pick::Ignore});
            line.text(translate(row.meaning), running(14, look::soft),
                      {.width = 188, .shrink = 0, .pick = Pick::Ignore});
        }
    }
    plain(card, "editor-close", EditorAction::Help, 160);
}

// The clamp keeps the key within the five existing words: a rating of 0 gives "editor-hard-1" and
// 9 gives "editor-hard-5".
std::string hardness_word(std::uint8_t rating) {
    return translate(fmt::format("editor-hard-{}", std::clamp<int>(rating, 1, 5)));
}

UiBuilder share_box(UiBuilder card) {
    return card.column({.gap = 8,
                        .padding = 16,
                        .border = 1,
                        .radius = 6,
                        .fill = look::night.with_alpha(0.55f),
                        .border_color = look::cyan.with_alpha(0.34f)});
}

// Level and message are independent. A level alone shows its summary and the import button, a
// message alone only its text, both together show summary, message and button in that order, and
// with neither the box stays as `share` left it.
void pasted_level(const Editor& editor, UiBuilder box) {
    const SharePaste& paste = editor.panels.paste;
    if (paste.level) {
        const course::LevelFile& level = *paste.level;
        box.text(level.name, heading(20, look::cyan));
        // A level without a site is described with the site of the open course.
        box.text(translate("editor-code-summary", {{"site", shown_site(level.site.value_or(editor.course.site))},
                                                   {"pieces", static_cast<double>(level.pieces.size())},
                                                   {"points", static_cast<double>(level.route.size())},
                                                   {"traps", static_cast<double>(level.traps.size())},
                                                   {"hardness", hardness_word(track_hardness(level))}}),
                 running(14, look::soft));
    }
    // From here on at least one of the two is set; the second return below keeps the import button
    // away when only a message came.
    if (!paste.level && !paste.message) return;
    if (paste.message) box.text(*paste.message, running(14, look::cyan));
    if (!paste.level) return;
    primary(box, "editor-import", EditorAction::ShareImport, 240);
    box.text(translate("editor-import-about"), running(12, look::grey_blue));
}

void share(const PanelSources& from) {
    const Editor& editor = from.editor;
    const UiBuilder card = editor_modal(from.commands, share_width);
    caption(card, translate("editor-share"));
    card.text(translate("editor-share-title"), heading(28));
    card.text(translate("editor-share-about"), running(14, look::soft));

    // The upper box hands out the open course, the lower one takes in a code from somebody else.
    const UiBuilder mine = share_box(card);
    mine.text(translate("editor-share-as-code", {{"name", editor.course.name}}), heading(18));
    // The code is made from the course as it stands in the editor, on every build of the window.
    // The line may show only its start, so copying goes through `ShareCopy` and not through this
    // text.
    mine.text(shown_code(course::level_to_share_code(editor.course.level_file())), running(13, look::grey_blue));
    primary(mine, "editor-copy-code", EditorAction::ShareCopy, 240);

    const UiBuilder theirs = share_box(card);
    theirs.text(translate("editor-from-code"), heading(18));
    theirs.text(translate("editor-from-code-how"), running(13, look::grey_blue));
    plain(theirs, "editor-paste-code", EditorAction::SharePaste, 240);
    pasted_level(editor, theirs);

    const UiBuilder closing = wrap_row(card);
    plain(closing, "editor-community-tracks", EditorAction::Community, 220);
    plain(closing, "editor-close", EditorAction::Share, 140);
}

void community(const PanelSources& from) {
    Editor& editor = from.editor;
    const UiBuilder card = editor_modal(from.commands, community_width);
    const UiBuilder header = wrap_row(card, 12);
    const UiBuilder titles = header.column({.grow = 1, .gap = 4, .pick = Pick::Ignore});
    caption(titles, translate("editor-community"));
    titles.text(translate("editor-others-tracks"), heading(28));
    // Guests get no publish button at all, and the header then holds only the titles and the close
    // button.
    if (!editor.panels.community.guest) {
        // The name is looked up in lower case, so the entries of `own` must be lower case too:
        // "Ice Run" is found as "ice run". Renaming the course to an unpublished name turns the
        // label back to publishing.
        const bool published = editor.panels.community.own.contains(to_lower(editor.course.name));
        plain(header, published ? "editor-update-mine" : "editor-publish-mine", EditorAction::Publish, 240)
            .with(Tip{translate("editor-publish-tip")}, Hover{});
    }
    plain(header, "editor-close", EditorAction::Community, 130);

    // The browser speaks in `CommunityAction`; `action_for` wraps each one in an `EditorAction` so
    // that its buttons reach the editor. `typing` is true only while the keys go to the community
    // search, not during other text entry such as renaming.
    track_browser_ui(card, editor.panels.community, from.images,
                     {.play_label = translate("editor-play"),
                      .extras = {{translate("editor-share-by-code"), Action(EditorAction::Share)}},
                      .be_first = translate("editor-be-first"),
                      .action_for = [](CommunityAction action) { return Action(EditorAction(action)); },
                      .width = browser_width,
                      .typing = editor.typing == Typing::CommunitySearch});
}

// Needs `panels.confirm` to be set, which `windows` checks before the call.
void confirmation(const PanelSources& from) {
    const Editor& editor = from.editor;
    const EditorAction::Kind waiting = editor.panels.confirm->kind;
    // Every waiting kind other than `LevelNew` and `Leave` gets the text for loading, so a new
    // kind that has to ask first needs its own case here.
    const std::string_view reason = waiting == EditorAction::LevelNew ? "editor-confirm-new"
                                    : waiting == EditorAction::Leave  ? "editor-confirm-leave"
                                                                      : "editor-confirm-load";
    const UiBuilder card = editor_modal(from.commands, confirm_width);
    caption(card, translate("editor-not-saved"));
    card.text(editor.course.name, heading(24));
    card.text(translate("editor-confirm-text", {{"what", translate(reason)}}), running(15, look::soft));
    const UiBuilder choices = wrap_row(card);
    // The three buttons carry only the answer. The action that waits for it stays in
    // `panels.confirm`.
    primary(choices, "editor-save", EditorAction{EditorAction::Confirm, ConfirmChoice::Save}, 170);
    plain(choices, "editor-discard", EditorAction{EditorAction::Confirm, ConfirmChoice::Discard}, 160);
    plain(choices, "editor-cancel", EditorAction{EditorAction::Confirm, ConfirmChoice::Cancel}, 160);
}

void first_steps(const PanelSources& from) {
    struct Step {
        std::string_view number;
        std::string_view heading;
        std::string_view text;
    };
    // The third step takes its heading from the key "editor-test" and only its text from the
    // intro's own keys.
    constexpr std::array<Step, 3> steps{{{"1", "editor-intro-1", "editor-intro-1-text"},
                                         {"2", "editor-intro-2", "editor-intro-2-text"},
                                         {"3", "editor-test", "editor-intro-3-text"}}};
    const UiBuilder card = editor_modal(from.commands, intro_width);
    caption(card, translate("editor-title"));
    card.text(translate("editor-intro-title"), heading(32));
    const UiBuilder row = card.row({.gap = 18, .margin = {8, 0}});
    for (const Step& step : steps) {
        const UiBuilder box = row.column({.width = 296,
                                          .gap = 10,
                                          .padding = 18,
                                          .border = 1,
                                          .radius = 8,
                                          .fill = look::night.with_alpha(0.6f),
                                          .border_color = look::cyan.with_alpha(0.34f),
                                          .pick = Pick::Ignore});
        // A radius of half the side turns the box of 46 into a circle around the number.
        box.node(centered({.width = 46, .height = 46, .radius = 23, .fill = look::blue, .pick = Pick::Ignore}))
            .text(std::string(step.number), heading(24));
        box.text(translate(step.heading), heading(20));
        box.text(translate(step.text), running(15, look::soft));
    }
    primary(card.row({.justify = Justify::Center}), "editor-intro-go", EditorAction::IntroDone, 240);
}

} // namespace

std::string shown_code(std::string_view code) {
    // Share codes are ASCII: a byte is a character.
    const std::size_t characters = code.size();
    // 60 characters are shown whole; 61 give the first 56 and the number 61, which is the full
    // length and not the part left out.
    if (characters <= whole_code) return std::string(code);
    return translate("editor-code-cut",
                     {{"code", std::string(code.substr(0, cut_code))}, {"n", static_cast<double>(characters)}});
}

// Each window has its own flag and the checks are independent, so several can be built in one
// pass, in this order. The question about unsaved changes comes after the windows whose buttons
// can lead to it.
void windows(const PanelSources& from) {
    const Editor& editor = from.editor;
    if (editor.panels.levels) own_tracks(from);
    if (editor.panels.help) help(from);
    if (editor.panels.community.share_open) share(from);
    if (editor.panels.community.open) community(from);
    if (editor.panels.confirm) confirmation(from);
    if (editor.panels.intro) first_steps(from);
}

} // namespace halvoria::editor
