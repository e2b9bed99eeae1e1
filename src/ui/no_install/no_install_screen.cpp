/*
 * Shows and runs the panel that stands in for the game while its data cannot be opened.
 * `no_install_screen` is the system and drives the rest: while the status is failed it searches
 * for an installation, takes its own entries out of the shared action list, polls the folder
 * dialog and asks for the data to be opened again. The functions that build the panel run once per
 * panel and leave marker components on the nodes whose contents change later. `ScreenState`
 * carries the search result and the open dialog from frame to frame, while its note and reopen
 * flag are cleared on each failed frame.
 */
#include "base/content_manifest.hpp"
#include "base/folders.hpp"
#include "base/i18n.hpp"
#include "base/phase.hpp"
#include "ui/kit.hpp"
#include "ui/loading/loading.hpp"
#include "ui/no_install/no_install.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/text.hpp"

#include <cmath>

namespace halvoria::ui::no_install {
namespace {

constexpr Color heading_color = palette::off_white;
constexpr Color body_color = palette::key_text;
constexpr Color warm_red = Color::srgb(0.878f, 0.349f, 0.231f);
constexpr Color muted = palette::grey_blue;
constexpr Color block_fill = palette::ink.with_alpha(0.62f);
constexpr Color track_fill = palette::ink.with_alpha(0.75f);

constexpr float card_width = 560.0f;
constexpr float wide_button = 300.0f;
constexpr float choice_button = 220.0f;
constexpr float button_height = 44.0f;

TextStyle shadowed(TextStyle style) {
    style.shadow = TextShadow{.offset = {1.5f, 1.5f}, .color = palette::text_shadow};
    return style;
}

TextStyle plain(float size, Color color) {
    return shadowed(body_text(size, color));
}

// Returns the block itself, so that the caller can add its buttons and status line below the two
// texts.
UiBuilder install_text_block(UiBuilder parent, std::string_view title, std::string_view body) {
    const UiBuilder block = parent.column({.gap = 6,
                                           .padding = 18,
                                           .border = 1,
                                           .radius = 6,
                                           .fill = block_fill,
                                           .border_color = palette::cyan.with_alpha(0.12f)});
    block.text(std::string(title), plain(16, heading_color));
    block.text(std::string(body), plain(15, body_color));
    return block;
}

UiBuilder button_row(UiBuilder block) {
    return block.row({.wrap = true, .gap = 10, .margin = edge::top(6)});
}

// With a found installation the block shows its path and a primary button to use it, and the
// picker button is worded as the other choice. Without one, the picker button stands alone.
void folder_option(UiBuilder choices, const std::optional<Path>& found) {
    const UiBuilder block = install_text_block(choices, translate(found ? "install-found" : "install-installed"),
                                               found ? path_text(*found) : translate("install-choose-folder"));
    const UiBuilder row = button_row(block);
    if (found) {
        button(row, translate("install-use"), Action::UseFoundWow,
               {.primary = true, .width = choice_button, .height = button_height, .font_size = 17})
            .with(Primary{});
    }
    button(row, translate(found ? "install-other-folder" : "install-pick-folder"), Action::PickWowDir,
           {.width = choice_button, .height = button_height, .font_size = 15});
    // Spawned empty. `no_install_screen` finds it by its `PickNote` marker and writes the outcome
    // of a folder choice into it.
    block.text("", plain(14, palette::cyan)).with(PickNote{});
}

void install_option(UiBuilder choices) {
    const UiBuilder block = install_text_block(choices, translate("install-free"), translate("install-free-text"));
    const UiBuilder row = button_row(block);
    button(row, translate("install-open-bnet"), Action::InstallWow,
           {.width = choice_button, .height = button_height, .font_size = 15});
    button(row, translate("install-search-again"), Action::RetryInstall,
           {.width = choice_button, .height = button_height, .font_size = 15});
}

void without_option(UiBuilder choices) {
    // Held in a local because the placeholder takes only a view of it.
    const std::string size = size_text(cdn::manifest_size_mib());
    const UiBuilder block = install_text_block(choices, translate("install-without"),
                                               translate("install-without-text", {{"size", std::string_view(size)}}));
    button(button_row(block), translate("install-sign-in"), Action::PlayCdn,
           {.width = wide_button, .height = button_height, .font_size = 15});
    block.text("", plain(14, warm_red)).with(CdnStatus{});
}

// The second half of the frame, beside the choices. Its display starts switched off, so a new
// panel opens with the choices.
void busy_panel(UiBuilder frame) {
    const UiBuilder busy = frame.column({.display = false, .gap = 12});
    busy.with(CdnBusy{});
    busy.text(translate("install-without-heading"), shadowed(display_text(32, heading_color)));
    busy.text("", plain(16, body_color)).with(CdnHeadline{});
    // The track clips its child, so the square fill keeps within the rounded ends. The fill starts
    // at zero width.
    const UiBuilder track = busy.node({.height = 8, .radius = 4, .overflow = Overflow::Clip, .fill = track_fill});
    track.node({.width = 0_pct, .height = 100_pct, .fill = palette::cyan}).with(CdnFill{});
    busy.text("", plain(15, body_color)).with(CdnProgress{});
    // The temporary string behind this view lives until the end of the whole statement, which
    // covers the call to `translate`.
    busy.text(translate("install-saved-in", {{"dir", std::string_view(data_root_text())}}), plain(14, muted));
    button(busy.row({.margin = edge::top(6)}), translate("install-cancel"), Action::CancelCdn,
           {.width = choice_button, .height = button_height, .font_size = 15});
}

void spawn_panel(Commands commands, const std::optional<Path>& found, std::string_view error) {
    const UiBuilder root = UiBuilder::root(commands, centered({.width = 100_pct, .height = 100_pct, .z = 30}));
    // Leaving the loading phase removes the panel by this component. Within the phase,
    // `no_install_screen` despawns it as soon as the status is no longer failed.
    root.with(NoInstallPanel{}, DespawnOnExit{Phase::Loading});
    const UiBuilder frame = root.column(card({.width = card_width, .padding = 28}));
    const UiBuilder choices = frame.column({.gap = 14});
    choices.with(CdnChoices{});
    choices.text(translate("install-heading"), shadowed(display_text(32, heading_color)));
    choices.text(translate("install-intro"), plain(16, body_color));
    folder_option(choices, found);
    install_option(choices);
    without_option(choices);
    // The note is worded here, once per panel. An empty note adds no node, so a first start
    // without a configured path shows no red line.
    if (const std::string note = failure_note(error); !note.empty()) choices.text(note, plain(13, warm_red));
    busy_panel(frame);
}

/// A failed first-start download of the community data, in the player's language; none for another failure.
std::optional<std::string> download_failure_note(std::string_view line) {
    // The first ": " parts the label from the cause, and later ones stay in the cause. "Dateiliste
    // (wowdev listfile): Could not resolve host: github.com" gives the cause "Could not resolve
    // host: github.com".
    const std::size_t colon = line.find(": ");
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view label = line.substr(0, colon);
    // Compares only the start, because a name in brackets may follow the label. Other lines with a
    // colon, such as "Invalid format: broken index", return nothing here and are shown as they
    // are.
    if (!label.starts_with("Dateiliste") && !label.starts_with("Tabellen-Definitionen")) return std::nullopt;
    const std::string_view cause = line.substr(colon + 2);
    const std::string what = loading::download_subject(label);
    // The search minds upper and lower case: "Connection timed out" is not matched by "connect"
    // but by "timed out".
    const auto says = [&](std::string_view words) { return cause.find(words) != std::string_view::npos; };
    // The descriptions of the HTTP client when no server answered at all: the name, the connection or the time.
    const bool unanswered = says("resolve") || says("host not found") || says("connect") || says("timed out");
    // A cause that fits neither group, such as "http status: 404", is passed on word for word.
    const std::string reason = unanswered                         ? translate("install-no-connection")
                               : says("keine im Archiv gefunden") ? translate("install-no-definitions")
                                                                  : std::string(cause);
    return translate("install-download-failed",
                     {{"what", std::string_view(what)}, {"reason", std::string_view(reason)}});
}

} // namespace

// Turns the error of a failed opening into one short line, or into an empty string when there is
// nothing to report. The checks run from the most specific to the general, which keeps only the
// last line of the error.
std::string failure_note(std::string_view error) {
    // Looks through the whole error, since the words may follow other text, as in "no WoW
    // installation found: WoW path not configured: set WOW_DIR".
    if (error.find("not configured") != std::string_view::npos) return {};
    if (error.starts_with("not-retail")) return translate("install-not-retail-open");
    const std::vector<std::string_view> lines = split_lines(error);
    // An empty error may have no lines, and `back()` must not be called on an empty vector.
    const std::string_view last = lines.empty() ? std::string_view() : lines.back();
    const std::optional<std::string> download = download_failure_note(last);
    // A view into `download`, which therefore has to stay alive until the note has been copied out
    // below.
    const std::string_view line = download ? std::string_view(*download) : last;
    // The limit counts characters, not bytes, so a cut never splits an umlaut. The three dots
    // replace the last three places, which keeps a shortened note at exactly the limit.
    if (char_count(line) <= longest_failure_note) return std::string(line);
    return std::string(first_chars(line, longest_failure_note - 3)) + "...";
}

std::string size_text(std::optional<double> mib) {
    if (!mib) return translate("install-size-unprepared");
    // Rounds to the nearest whole number, halves upwards: 1535 MiB is 1.499 and gives 1, 1536 MiB
    // is 1.5 and gives 2.
    return translate("install-size", {{"gb", static_cast<std::int64_t>(std::round(*mib / 1024.0))}});
}

std::string data_root_text() {
    return path_text(data_folder());
}

void no_install_screen(Commands commands, const render::InstallStatus& status,
                       Query<Entity, With<NoInstallPanel>> panels, Mut<UiActions> actions,
                       MessageWriter<render::ReopenInstall> reopen, Local<ScreenState> state,
                       Query<Text, With<PickNote>> notes) {
    // Returns before the action list is touched, so that actions queued while the data is fine or
    // still opening remain for other systems.
    if (status.kind != render::InstallStatus::Kind::Failed) {
        for (auto [panel] : panels)
            commands.despawn(panel);
        return;
    }
    // `found` is an optional inside an optional. The outer one is empty until a search has run,
    // and the inner one is empty when that search found nothing. The search thus runs once, until
    // `install_actions` clears the outer one for a new search.
    if (!state->found) {
        std::optional<Path> found = casc::detect_wow_install();
        if (env_is_set("HALVORIA_DEV_NO_WOW")) found.reset();
        state->found = std::move(found);
    }
    // Both are results of this frame alone. They must be cleared before the actions and the dialog
    // are handled, because either may set them.
    state->note.reset();
    state->reopen = false;

    if (!actions->list.empty()) {
        std::vector<Action> kept;
        // `install_actions` returns true for an action that is not its own, and carries out those
        // that are. It changes the state, so it is called exactly once per action.
        for (const Action& action : actions->list)
            if (install_actions(action, *state)) kept.push_back(action);
        // The list is written only when an action was taken out, so an unaffected list is not
        // edited.
        if (kept.size() != actions->list.size()) actions.edit().list = std::move(kept);
    }
    if (state->picker) {
        // Yields nothing while the dialog is still open, so the frame goes on without waiting for
        // the player.
        if (auto picked = state->picker->poll()) {
            state->picker.reset();
            take_picked_folder(*picked, *state);
        }
    }
    // One message is enough for the frame, however many actions and choices asked for it.
    if (state->reopen) reopen.send({});
    // Without a new note the text is left alone, so a message stays readable although the state's
    // note is cleared in the next frame.
    if (state->note)
        for (auto [text] : notes)
            text.value = *state->note;
    // An existing panel is kept as built. A new error or search result shows only after the status
    // has left the failed state and the panel was despawned.
    if (!panels.empty()) return;
    spawn_panel(commands, *state->found, status.text);
}

} // namespace halvoria::ui::no_install
