/*
 * Shows the update card on the title screen and carries out its buttons. Each frame the situation
 * is put into a short text key, such as "load 1.0.1 40"; the card remembers the key and language
 * it was built from, and only a difference leads to work. A download that merely advances moves
 * its bar, anything else replaces the card. Actions come through the shared queue: they change the
 * flags in `Updates`, the picker or the settings, and the next key follows from those. Run
 * `update_actions` before `update_card` to see the effect in the same frame.
 */
#include "update/update_card.hpp"

#include "base/build_info.hpp"
#include "base/i18n.hpp"
#include "system/log_file.hpp"
#include "ui/kit.hpp"
#include "ui/no_install/no_install.hpp"
#include "update/news.hpp"
#include "update/patch_notes.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-engine/engine.hpp"

#include <fmt/format.h>

#include <cmath>

namespace halvoria::update {
namespace {

constexpr Logger logger{"halvoria::update"};

/// Where the container sits beside the mode cards, and centred on the other pages.
constexpr float cards_left_beside_modes = 40.0f;

constexpr Color bright_text = palette::off_white;
constexpr Color body_colour = palette::key_text;
constexpr Color dim_text = palette::grey_blue;
constexpr Color bar_colour = palette::cyan;

using veldra::update::StatusLoading;
using veldra::update::StatusManual;
using veldra::update::StatusReady;

// Takes the style by value, so a caller's style stays without the shadow.
TextStyle shadowed(TextStyle style) {
    style.shadow = TextShadow{.offset = {1.5f, 1.5f}, .color = palette::text_shadow};
    return style;
}

/// Download progress in percent, at most 100.
float progress_percent(const Updates& updates) {
    const auto* loading = std::get_if<StatusLoading>(&updates.status);
    if (!loading) return 0.0f;
    // A total of 0, before the size is known, becomes 1 and avoids a division by zero: 0 of 0
    // bytes gives 0 percent.
    const double total = static_cast<double>(std::max<std::uint64_t>(loading->total, 1));
    return static_cast<float>(std::min(static_cast<double>(loading->done) / total * 100.0, 100.0));
}

// Rounds to the nearest whole number, unlike the key, which cuts off: 40.6 reads as 41 here and as
// 40 in the key.
std::string percent_text(float percent) {
    return translate("update-percent", {{"percent", static_cast<std::int64_t>(std::lround(percent))}});
}

// Words are split at single spaces, so a version must not contain one. Index 1 of "load 1.0.1 40"
// skips to position 5 and ends at the space at 10: "1.0.1". Empty if there are fewer words.
std::string key_word(std::string_view key, std::size_t index) {
    std::size_t start = 0;
    for (std::size_t word = 0; word < index; ++word) {
        start = key.find(' ', start);
        if (start == std::string_view::npos) return {};
        ++start;
    }
    // At the last word `find` gives npos, and the length is then more than what is left; `substr`
    // stops at the end of the key.
    return std::string(key.substr(start, key.find(' ', start) - start));
}

/// Whether the new key only moves the same download's bar.
bool same_download(std::string_view old_key, std::string_view new_key) {
    // The version has to match as well: another release needs a new card, since its name stands in
    // the text.
    return old_key.starts_with("load ") && new_key.starts_with("load ") && key_word(old_key, 1) == key_word(new_key, 1);
}

void button_row(UiBuilder column, std::initializer_list<std::tuple<std::string_view, Action, float>> buttons) {
    const UiBuilder row = column.row({.gap = 10, .margin = edge::top(4)});
    for (const auto& [label, action, width] : buttons)
        button(row, translate(label), action, {.width = width, .height = 40, .font_size = 14});
}

// Builds the card that the key names. Kind and version are read back out of the key, while the
// exact progress comes from `updates`. Expects a key that is not empty, as every unknown kind ends
// up as the folded news.
void build_card(UiBuilder container, const std::string& key, const Updates& updates, std::uint32_t language) {
    const UiBuilder column = container.column(card({.width = top_cards_width, .gap = 8, .padding = {12, 16}}));
    // Kept on the root, so that the next frame can tell whether the card still fits.
    column.with(UpdateCard{key, language});
    // First among the cards, however late it is built: the cards keep one order from start to start.
    container.commands().entity(container.id()).insert_child(0, column.id());
    const std::string kind = key_word(key, 0);
    const std::string version = key_word(key, 1);
    const auto with_version = [&](std::string_view text_key) { return translate(text_key, {{"version", version}}); };
    if (kind == "back") {
        caption(column, translate("update-label-back"));
        column.text(with_version("update-back-text"), shadowed(body_text(14, body_colour)));
        button_row(column, {{"update-understood", Action::UpdateLater, 160}});
    } else if (kind == "load") {
        caption(column, translate("update-label"));
        column.text(with_version("update-loading"), shadowed(body_text(16, bright_text)));
        const float percent_done = progress_percent(updates);
        const UiBuilder track =
            column.node({.width = percent(100), .height = 6, .radius = 3, .fill = bar_colour.with_alpha(0.16f)});
        // The fill's width is a share of the track's, so progress can be written to it directly as
        // a percentage. `LoadBar` and `LoadLabel` let `update_card` find both parts again without
        // rebuilding.
        track.node({.width = percent(percent_done), .height = percent(100), .radius = 3, .fill = bar_colour})
            .with(LoadBar{});
        column.text(percent_text(percent_done), shadowed(body_text(12, dim_text))).with(LoadLabel{});
    } else if (kind == "ready") {
        caption(column, translate("update-label-ready"));
        column.text(with_version("update-version"), shadowed(display_text(20, bright_text)));
        column.text(translate("update-ready-text"), shadowed(body_text(14, body_colour)));
        button_row(column,
                   {{"update-restart", Action::UpdateRestart, 160}, {"update-later", Action::UpdateLater, 120}});
    } else if (kind == "manual") {
        caption(column, translate("update-label-new"));
        column.text(with_version("update-available"), shadowed(display_text(20, bright_text)));
        column.text(translate("update-manual-text"), shadowed(body_text(14, body_colour)));
        button_row(column, {{"update-download", Action::Download, 170}, {"update-later", Action::UpdateLater, 120}});
    } else {
        // The "folded" key: one line that offers the news and the full notes.
        const UiBuilder row = column.row({.align = Align::Center, .justify = Justify::SpaceBetween, .gap = 10});
        caption(row, translate("update-news-label"));
        const UiBuilder buttons = row.row({.gap = 8});
        button(buttons, translate("update-show"), Action::NewsUnfold, {.width = 110, .height = 32, .font_size = 13});
        button(buttons, translate("update-all-notes"), Action::PatchNotes,
               {.width = 170, .height = 32, .font_size = 13});
    }
}

/// Beside the mode cards the cards stand side by side, in the sky above the page's heading, which a column of
/// two would reach; on the other pages they stand in a centred column.
void place_container(const menu::MenuScreen* screen, Query<Entity, Mut<Style>, With<TopCards>>& containers) {
    // Without a screen resource the container is centred.
    const bool beside_modes = screen && *screen == menu::MenuScreen::Modes;
    for (auto [entity, style] : containers) {
        Style placed = *style;
        placed.left = beside_modes ? Length(cards_left_beside_modes) : percent(50);
        // Room for two cards and the gap between them: 2 * 540 + 10 = 1090 pixels, against 540 for
        // the centred column.
        placed.width = beside_modes ? 2 * top_cards_width + top_cards_gap : top_cards_width;
        placed.direction = beside_modes ? FlexDirection::Row : FlexDirection::Column;
        placed.align = beside_modes ? Align::Start : Align::Stretch;
        // The left edge sits at half of the parent's width, so a margin of -270 brings the middle
        // of the 540 pixel column there.
        placed.margin = beside_modes ? Edges{} : edge::left(-top_cards_width / 2);
        // Runs every frame on a copy and hands it over whole, so the style is not edited field by
        // field.
        style.set(std::move(placed));
    }
}

/// The new release begins while this one ends: its log is "halvoria.log", and this one's the old log.
std::optional<IoError> start_new_release(const Updates& updates) {
    // The log must be given up before the new program starts, because that one opens the same file
    // name. If the start fails, this run goes on and takes its log back. Needs `updates.check` to
    // hold a value; both callers test that first.
    hand_log_file_on();
    auto failed = veldra::update::start_program(updates.check->updater.program);
    if (failed) keep_log_file();
    return failed;
}

bool restart_into_new_release(const Updates& updates) {
    // True only if the new program was started. The check is tested first, as the start reads the
    // program's path from it.
    return updates.check && !start_new_release(updates);
}

} // namespace

// Cuts off the fraction, and a total of 0 counts as 1. The 128-bit product cannot overflow,
// however large the counts. There is no upper bound of 100 here; `progress_percent` has one.
std::uint64_t whole_percent(std::uint64_t done, std::uint64_t total) {
    return static_cast<std::uint64_t>(static_cast<unsigned __int128>(done) * 100 / std::max<std::uint64_t>(total, 1));
}

// The first situation that applies wins. A roll-back hides even a ready release until it is
// acknowledged. A download ignores `dismissed`, as its card has no button to close it. Since "Got
// it" sets both flags, a release that is ready at that moment is not offered afterwards, and the
// folded news show instead.
std::string card_key(bool on_title, const UpdateHandover* handover, const Updates& updates, bool news_exist) {
    if (!on_title) return {};
    if (handover && handover->kind == UpdateHandover::Kind::CameBack && !updates.later)
        return "back " + handover->version;
    if (const auto* loading = std::get_if<StatusLoading>(&updates.status))
        return fmt::format("load {} {}", loading->version, whole_percent(loading->done, loading->total));
    if (const auto* ready = std::get_if<StatusReady>(&updates.status); ready && !updates.dismissed)
        return "ready " + ready->version;
    if (const auto* manual = std::get_if<StatusManual>(&updates.status); manual && !updates.dismissed)
        return "manual " + manual->version;
    return news_exist ? "folded" : "";
}

// With version 1.0.0 in English the address ends in "en/feedback?v=1.0.0&build=", the build id and
// "&edition=vavo".
std::string feedback_page() {
    const std::string_view page = current_language() == Language::English ? "en/feedback" : "feedback";
    return fmt::format("{}{}?v={}&build={}&edition=vavo", web_base(), page, menu::game_version, build_id);
}

// Returns whether the action stays in the queue for others: false for all that are handled here,
// even when they could do nothing. The picker may be null, and then only its part is left out.
bool handle_update_action(const Action& action, UpdateActionTargets& targets) {
    Updates& updates = targets.updates;
    switch (action.kind) {
    case Action::Download: {
        const auto* manual = std::get_if<StatusManual>(&updates.status);
        // The manual release's own address if there is one, else the channel's page.
        ui::no_install::open_url(manual ? manual->url : default_channel());
        updates.dismissed = true;
        return false;
    }
    case Action::UpdateRestart:
        // Without a check there is no program path to start, so the action is used up with no
        // effect.
        if (!updates.check) return false;
        if (const auto failed = start_new_release(updates)) {
            logger.warn("update: the new version did not start ({})", failed->message());
        } else {
            logger.info("update: starting the new version");
            // Only asks for the end of the game; `update_actions` sends the exit event once the
            // whole queue has been gone through.
            targets.exit = true;
        }
        return false;
    case Action::UpdateLater:
        updates.dismissed = true;
        // `dismissed` alone would leave the rolled-back card standing, as that one looks at
        // `later`.
        updates.later = true;
        return false;
    case Action::NewsFold:
        // Folding the news away is what marks them as read; merely opening them does not, so they
        // open again in the next run.
        mark_news_read(targets.settings);
        if (targets.picker) *targets.picker = menu::MenuPicker::None;
        return false;
    case Action::NewsUnfold:
        if (targets.picker) *targets.picker = menu::MenuPicker::News;
        return false;
    case Action::PatchNotes:
        if (targets.picker) *targets.picker = menu::MenuPicker::PatchNotes;
        return false;
    case Action::Feedback: {
        const std::string page = feedback_page();
        logger.info("feedback: opening {}", page);
        ui::no_install::open_url(page);
        return false;
    }
    default: return true;
    }
}

// Takes the update actions out of the shared queue and leaves the others in their order. Handlers
// work on copies of the picker and the settings, which are handed back at the end.
void update_actions(Mut<UiActions> actions, std::optional<Mut<menu::MenuPicker>> picker_slot, Mut<Settings> settings,
                    Updates& updates, Commands commands) {
    // Both are watched by the menu: they are written back only when they really changed.
    std::optional<menu::MenuPicker> picked = picker_slot ? std::optional(**picker_slot) : std::nullopt;
    menu::MenuPicker* picker = picked ? &*picked : nullptr;
    bool exit = false;
    if (!actions->list.empty()) {
        Settings changed = *settings;
        UpdateActionTargets targets{updates, changed, picker};
        std::vector<Action> kept;
        for (const Action& action : actions->list) {
            if (handle_update_action(action, targets)) kept.push_back(action);
        }
        // An equal count means that nothing was taken out, and the queue stays unmarked.
        if (kept.size() != actions->list.size()) actions.edit().list = std::move(kept);
        settings.set(std::move(changed));
        exit = targets.exit;
    }
    if (picker_slot && picked) picker_slot->set(*picked);
    if (exit) {
        commands.send(AppExit{0});
        // Ends here so that the developer switch below cannot start the new version a second time.
        return;
    }
    // The start comes last in the condition because it has an effect: it must happen only for a
    // ready release and with the switch set.
    if (std::holds_alternative<StatusReady>(updates.status) && env_is_set("HALVORIA_DEV_UPDATE_RESTART") &&
        restart_into_new_release(updates)) {
        logger.info("update: dev restart into the new version");
        commands.send(AppExit{0});
    }
}

// Brings the card in line with the present situation: places the container, settles the news,
// forms the key, then keeps, adjusts or replaces the card.
void update_card(const UpdateHandover* handover, const State<Phase>& phase, const menu::MenuScreen* screen,
                 std::optional<Mut<menu::MenuPicker>> picker_slot, const Settings& settings, Updates& updates,
                 Query<Entity, Mut<Style>, With<TopCards>> containers, Query<Entity, UpdateCard> cards,
                 Query<Mut<Style>, With<LoadBar>> bars, Query<Mut<Text>, With<LoadLabel>> labels, Commands commands) {
    std::optional<menu::MenuPicker> picked = picker_slot ? std::optional(**picker_slot) : std::nullopt;
    menu::MenuPicker* picker = picked ? &*picked : nullptr;
    place_container(screen, containers);
    const bool on_title = phase == Phase::Title;
    // An open picker rules the folded news out, so their card disappears while the news or notes
    // are shown. A missing picker counts as closed.
    const bool news_page =
        on_title && screen && *screen == menu::MenuScreen::Modes && (!picker || *picker == menu::MenuPicker::None);
    // Asked only on the mode cards, because the first call may spend the run's one chance to open
    // the news.
    const bool news_exist = news_page && news_step(handover, updates, settings, picker);
    // `news_step` may have opened the news in the copy; this makes it known.
    if (picker_slot && picked) picker_slot->set(*picked);
    const std::string key = card_key(on_title, handover, updates, news_exist);
    // A counter rather than the language itself: any counted change builds the card again with new
    // texts.
    const std::uint32_t language = language_changes();

    const auto existing = cards.first();
    if (existing) {
        auto [entity, built] = *existing;
        // The usual frame ends here. The key holds whole percents, so the bar too moves only when
        // that number changes: from 40.1 to 40.9 nothing is touched.
        if (built.key == key && built.language == language) return;
        if (built.language == language && same_download(built.key, key)) {
            // The bar gets the exact value, not the whole number from the key.
            const float percent_done = progress_percent(updates);
            for (auto [style] : bars) {
                if (style->width != percent(percent_done)) style.edit().width = percent(percent_done);
            }
            for (auto [text] : labels) {
                std::string shown = percent_text(percent_done);
                if (text->value != shown) text.edit().value = std::move(shown);
            }
            // Otherwise the next frame would compare with an outdated percentage and go through
            // the bar and label again.
            built.key = key;
            return;
        }
        // Also when the new key is empty: that is how a closed card disappears.
        commands.despawn(entity);
    }
    if (key.empty()) return;
    const auto container = containers.first();
    // With no container the card is not built; a later frame finds no card and tries again.
    if (!container) return;
    auto [container_entity, container_style] = *container;
    build_card(UiBuilder(commands, container_entity), key, updates, language);
}

} // namespace halvoria::update
