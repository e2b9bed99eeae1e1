#include "base/build_info.hpp"
#include "base/menu_state.hpp"
#include "base/phase.hpp"
#include "ui/kit.hpp"
#include "ui/marks.hpp"
#include "update/patch_notes.hpp"
#include "update/update.hpp"
#include "update/update_card.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/text.hpp"
#include "veldra-engine/engine.hpp"

#include <optional>

namespace halvoria::update {
namespace {

constexpr Logger logger{"halvoria::update"};

/// Seconds a freshly placed release must run before it counts as working; a start that ends earlier counts a try.
constexpr float confirm_after_seconds = 15.0f;

void log_hand_over(const UpdateHandover* handover) {
    if (!handover) return;
    if (handover->kind == UpdateHandover::Kind::Fresh)
        logger.info("update: first starts of {} (release {})", handover->version, build_stamp);
    if (handover->kind == UpdateHandover::Kind::CameBack)
        logger.warn("update: {} did not get going, the old version (release {}) is back", handover->version,
                    build_stamp);
}

/// Logical pixels between the version and the window's right edge, or the cards beside it.
constexpr float version_margin = 14;

void spawn_version_tag(Commands commands) {
    const UiBuilder tag = UiBuilder::root(
        commands,
        {.display = false, .absolute = true, .right = version_margin, .bottom = 8, .z = 40, .pick = Pick::Ignore});
    tag.with(VersionTag{});
    TextStyle style = body_text(11, palette::grey_blue);
    style.shadow = TextShadow{.offset = {1.5f, 1.5f}, .color = palette::text_shadow};
    tag.text(menu::version_label(), style);
}

std::string channel_address() {
    if (auto address = env_text("HALVORIA_UPDATE_URL"); address && is_utf8(*address)) return *address;
    return default_channel();
}

void start_check(Updates& updates) {
    const auto& program = own_program();
    if (!program) return;
    veldra::update::Updater(*program).confirm();
    const std::string address = channel_address();
    logger.info("update: release {}, looking at {}", build_stamp, address);
    const auto key = update_key();
    if (!key) {
        // Without the build's release key no note could be trusted, so none is fetched.
        logger.info("update: this build takes no updates (no release key)");
        return;
    }
    updates.check = veldra::update::UpdateCheck::spawn(
        {.app = std::string(update_app), .url = address, .program = *program, .build = build_stamp, .key = *key});
}

void update_check(const UpdateHandover* handover, const RealClock& clock, Mut<Updates> updates, Local<bool> started) {
    const bool may_start =
        !handover || handover->kind != UpdateHandover::Kind::Fresh || clock.elapsed() >= confirm_after_seconds;
    if (!*started && may_start) {
        *started = true;
        start_check(updates.edit());
        return;
    }
    if (!updates->check) return;
    veldra::update::CheckStatus status = updates->check->status();
    if (status != updates->status) updates.edit().status = std::move(status);
}

/// The version's right inset: in the corner, or to the left of cards that come down to its line.
float version_inset(const ComputedNode& tag, float inset, std::optional<Rect> cards) {
    if (!cards) return version_margin;
    if (!tag.visible) return inset;
    const Rect placed = tag.logical_rect();
    if (cards->max.y <= placed.min.y) return version_margin;
    const float view_width = placed.max.x + inset;
    return view_width - cards->min.x + version_margin;
}

void show_version_tag(const State<Phase>& phase, Query<const ComputedNode, With<CornerCards>> cards,
                      Query<const ComputedNode, Mut<Style>, With<VersionTag>> tags) {
    const bool shown = phase == Phase::Title;
    std::optional<Rect> reaching;
    for (auto [node] : cards)
        if (node.visible) reaching = node.logical_rect();
    for (auto [node, style] : tags) {
        if (style->display != shown) style.edit().display = shown;
        const float inset = version_inset(node, style->right.value, reaching);
        if (style->right != Length(inset)) style.edit().right = inset;
    }
}

} // namespace

void UpdatePlugin::build(App& app) {
    app.insert_resource(Updates{});
    app.add(Startup, group(spawn_version_tag, log_hand_over));
    app.add(Update, chain(update_check, show_version_tag, update_actions).before(menu::MenuSet::Input));
    // The card follows the page that the menu's input chose this frame, so that no old card stands on a new page.
    app.add(Update, group(update_card).after(menu::MenuSet::Input).before(menu::MenuSet::Build));
}

} // namespace halvoria::update
