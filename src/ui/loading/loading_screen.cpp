/*
 * Draws the loading screen and decides when the game moves on to the title. `spawn_loading_screen`
 * builds the layers and marks the nodes that change; `loading_screen` then finds them by those
 * marks each frame. It fetches the loading art in a task, turns the state of the installation,
 * course and clips into a `Stage`, and eases the bar towards that stage's target. The counters and
 * the art task live in `LoadingLocals` between frames. The phase changes only after everything
 * needed is ready and new meshes have stopped arriving, or after a longest wait.
 */
#include "base/i18n.hpp"
#include "base/key_bindings.hpp"
#include "ui/kit.hpp"
#include "ui/loading/loading.hpp"
#include "ui/loading/loading_systems.hpp"
#include "ui/title_music.hpp"
#include "veldra-base/numbers.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace halvoria::loading {
namespace {

using Kind = render::InstallStatus::Kind;

constexpr Color bright = palette::off_white;
constexpr Color ink = palette::key_text;
constexpr Color muted = palette::grey_blue;
constexpr Color night = palette::ink;
constexpr Color deep_blue = palette::indigo;

// `loading_tip` compares two of these by their text, so a key renamed here must be renamed there
// too.
constexpr std::array<std::string_view, 8> tip_keys{
    "load-tip-edge", "load-tip-beams",   "load-tip-kick",   "load-tip-fall",
    "load-tip-hook", "load-tip-hurdles", "load-tip-summit", "load-tip-emotes",
};

/// Seconds that each tip shows.
constexpr float tip_seconds = 6.0f;
/// The bar covers this share of the way to its target per second.
constexpr float bar_speed = 4.0f;
/// Seconds of readiness after which the screen leaves, quiet or not.
constexpr float longest_wait = 20.0f;
/// The screen leaves once readiness and quiet have held this long. The hero pictures are not waited for: the menus
/// show each portrait as it arrives.
constexpr float settle_seconds = 1.5f;
/// The loading art grows from 110 % of the screen by this much per second, up to 122 %.
constexpr float art_zoom_rate = 0.25f;
// In percentage points: at 0.25 per second the growth ends after 48 seconds.
constexpr float art_zoom_most = 12.0f;
/// Seconds in which the loading art fades in.
constexpr float art_fade_seconds = 1.6f;

/// The logo's box: 540 wide, at a height of 440 / 936 of that.
constexpr Vec2 logo_size{540.0f, 540.0f * 440.0f / 936.0f};

int whole_percent(float fraction) {
    return round_to<int>(fraction * 100.0f);
}

void shades(UiBuilder root) {
    // Runs upwards: darkest at the bottom, where the text stands, clear from 72 to 82 percent, and
    // darker again towards the top edge.
    root.node(overlay({.gradients = {linear_gradient(to_top, {{night.with_alpha(0.95f), 0},
                                                              {night.with_alpha(0.82f), 28},
                                                              {night.with_alpha(0.5f), 50},
                                                              {night.with_alpha(0.0f), 72},
                                                              {night.with_alpha(0.0f), 82},
                                                              {night.with_alpha(0.5f), 100}})},
                       .pick = Pick::Ignore}));
    // Darkens the left side behind the text column and is gone at 48 percent of the width.
    root.node(overlay(
        {.gradients = {linear_gradient(
             to_right, {{night.with_alpha(0.62f), 0}, {night.with_alpha(0.35f), 28}, {night.with_alpha(0.0f), 48}})},
         .pick = Pick::Ignore}));
}

void title(UiBuilder column, Assets<Image>& images, const TitleLogo* logo) {
    const Image* picture = logo ? images.get(logo->image) : nullptr;
    // A picture no wider than one pixel counts as missing and leads to the text title.
    if (picture && picture->width > 1) {
        column.image(logo->image, {.width = logo_size.x, .height = logo_size.y, .margin = edge::bottom(8)});
        return;
    }
    // Without its picture the title is set in the display face, so that the screen still names the game.
    column.text("HALVORIA", display_text(120, bright), {.margin = edge::bottom(8)});
}

void key_art_layer(UiBuilder root, Assets<Image>& images) {
    const UiBuilder layer = root.node(
        overlay({.gradients = {linear_gradient(to_bottom, {{deep_blue, 0}, {night, 100}})}, .pick = Pick::Ignore}));
    // Looks only in the cache, so nothing is downloaded here. A hit shows at once, without a fade,
    // because its `KeyArt` has no task.
    if (auto cached = key_art(false)) {
        layer.with(ImageNode{.image = images.add(std::move(*cached))}, KeyArt{});
        return;
    }
    // Downloading may block for seconds, so it runs in a task. The layer stays transparent until
    // `key_art_fade` takes the result.
    layer.with(ImageNode{.tint = Color::transparent}, KeyArt{.task = spawn_blocking([] { return key_art(true); })});
}

} // namespace

std::string download_subject(std::string_view label) {
    // Only the start of the label is compared; whatever follows it is dropped from the translated
    // wording.
    if (label.starts_with("Dateiliste")) return translate("load-what-listfile");
    if (label.starts_with("Tabellen-Definitionen")) return translate("load-what-dbd");
    return std::string(label);
}

std::string loading_tip(std::size_t index, const KeyOverrides& keys) {
    // Any index is valid: 8 shows the first tip again.
    const std::string_view tip = tip_keys[index % tip_keys.size()];
    // The two keys named in tips are the player's: kicking and walking can be bound anew.
    if (tip == "load-tip-kick" || tip == "load-tip-beams") {
        const std::string key = key_name(binding(keys, tip == "load-tip-kick" ? "kick" : "walk"));
        return translate(tip, {{"key", std::string_view(key)}});
    }
    return translate(tip);
}

Stage loading_stage(const StageInput& input) {
    switch (input.status.kind) {
    case Kind::Opening: return {translate("load-opening"), 0.08f};
    case Kind::Fetching:
        // Fetching moves the target from 0.02 to 0.08; a fraction of 0.5 shows 50 percent and
        // gives 0.05.
        return {translate("load-fetching", {{"what", std::string_view(download_subject(input.status.text))},
                                            {"percent", whole_percent(input.status.fraction)}}),
                0.02f + 0.06f * input.status.fraction};
    case Kind::Failed: return {{}, 0.0f};
    case Kind::Ready: break;
    }
    // From here on the installation is ready. Building takes the bar from 0.3 to 0.7 and filming
    // from 0.7 to 1, so half built gives 0.5 and half filmed 0.85.
    if (!input.course) return {translate("load-world"), 0.25f};
    if (input.filming) return {translate("load-filming"), 0.7f + 0.3f * *input.filming};
    return {translate("load-building", {{"percent", whole_percent(input.built)}}), 0.3f + 0.4f * input.built};
}

void spawn_loading_screen(Commands commands, Assets<Image>& images, const TitleLogo* logo) {
    const UiBuilder root =
        UiBuilder::root(commands, {.width = 100_pct, .height = 100_pct, .overflow = Overflow::Clip, .fill = night});
    root.with(DespawnOnExit{Phase::Loading});
    // The order of these calls is the order of the layers: key art, loading art, shades, then the
    // text on top.
    key_art_layer(root, images);
    // Five percent beyond each edge at first; `loading_screen` sets size and position anew each
    // frame.
    root.node({.absolute = true,
               .left = percent(-5),
               .top = percent(-5),
               .width = 110_pct,
               .height = 110_pct,
               .pick = Pick::Ignore})
        .with(ImageNode{.tint = Color::transparent}, LoadingArt{});
    shades(root);

    const UiBuilder column =
        root.column({.absolute = true, .left = 64, .bottom = 56, .width = 640, .gap = 10, .pick = Pick::Ignore});
    title(column, images, logo);
    column.text(translate("load-tagline"), body_text(20, ink)).with(LoadingTagline{});
    const UiBuilder bar = column.node({.width = 560,
                                       .height = 4,
                                       .margin = edge::top(26),
                                       .radius = 2,
                                       .overflow = Overflow::Clip,
                                       .fill = ink.with_alpha(0.14f)});
    bar.with(LoadingBar{});
    bar.node({.width = 0_pct, .height = 100_pct, .fill = bright, .shadow = {.blur = 10, .color = bright}})
        .with(LoadingFill{});
    column.text(translate("load-opening"), body_text(15, muted)).with(LoadingStatus{});
    const UiBuilder tips = column.row({.align = Align::Start, .gap = {0, 12}, .margin = edge::top(18)});
    caption(tips.node({.shrink = 0, .margin = edge::top(3)}), translate("load-tip"));
    // Empty until `loading_screen` first runs and fills in a tip.
    tips.text("", body_text(16, ink)).with(LoadingTip{});

    root.text(translate("load-fan-game"), body_text(12, ink.with_alpha(0.5f)),
              {.absolute = true, .right = 40, .bottom = 30});
}

void loading_screen(LoadingNodes nodes, menu::PieceAnswers pieces, Query<Entity, Added<MeshInstance>> new_meshes,
                    Query<Entity, With<MenuMusic>> music, Commands commands, Local<LoadingLocals> locals,
                    const render::InstallStatus& status, const render::Install* install, const course::Course* course,
                    const combat::Spells& spells, const TitleClips* clips, Mut<Assets<Image>> images,
                    const Settings* settings, const RealClock& clock, const RunMode& run, NextState<Phase>& next) {
    const float dt = clock.delta();
    const float now = clock.elapsed();

    if (install) {
        // The flag stays set after the task ends, so art that failed to load is not tried again.
        if (!locals->art_started) {
            locals->art_started = true;
            // The task gets its own copy of the installation and so does not depend on the
            // resource while it runs.
            locals->art_task = spawn_task([data = *install] { return load_loading_art(data); });
        }
        if (music.empty()) commands.spawn(MenuMusic{}, menu::menu_music_request());
    }
    if (locals->art_task) {
        // The outer optional is empty while the task still runs, the inner one when no picture
        // could be had.
        if (auto picture = locals->art_task->poll()) {
            locals->art_task.reset();
            if (*picture) {
                const Handle<Image> art = images.edit().add(std::move(**picture));
                for (auto [image, style] : nodes.art)
                    image.image = art;
                commands.insert_resource(LoadingArtImage{art});
            }
        }
    }
    // At 20 seconds the size is 115 percent. Of the 15 percent excess, half goes off each side,
    // but 9.3 goes off the top and 5.7 off the bottom, so the picture grows from a point below its
    // middle.
    const float size = 110.0f + std::min(art_zoom_rate * now, art_zoom_most);
    for (auto [image, style] : nodes.art) {
        style.width = style.height = percent(size);
        style.left = percent(-0.5f * (size - 100.0f));
        style.top = percent(-0.62f * (size - 100.0f));
        // Until there is a picture the fade does not advance, so it starts on arrival and not with
        // the screen.
        if (!image.image) continue;
        locals->art_alpha = std::min(locals->art_alpha + dt / art_fade_seconds, 1.0f);
        const float a = locals->art_alpha;
        // Eases in and out: a quarter of the time gives about 0.16, half gives 0.5.
        image.tint = Color::white.with_alpha(a * a * (3.0f - 2.0f * a));
        // Faded in, the opaque art covers the whole screen. An opaque fill beneath it, which it hides as well, lets
        // the painter leave out the layers below, the same picture for two to three full-screen layers less to fill.
        if (a >= 1.0f && style.fill != night) style.fill = night;
    }

    const float built = menu::built_fraction(pieces);
    const bool no_film = filming_off(run);
    // Without the menu scenery there is nothing to film, and nothing to wait for.
    const auto filmed =
        clips ? static_cast<float>(std::ranges::count_if(clips->slots, [](const auto& slot) { return !slot.empty(); }))
              : 0.0f;
    const bool clips_done = !clips || filmed >= static_cast<float>(clips->slots.size());
    std::optional<float> filming;
    // Filming is reported only after the scenery is fully built; until then the stage stays with
    // building.
    if (built >= 1.0f && !clips_done && !no_film) {
        float take = 0.0f;
        // The running take counts by the share of it that has elapsed, with a floor on its length
        // that rules out dividing by zero. One filled slot and half a take give 0.5.
        if (clips->take) take = std::min(clips->take->elapsed / std::max(clips->take->end, 0.1f), 1.0f);
        filming = std::min((filmed + take) / 3.0f, 1.0f);
    }
    const Stage stage = loading_stage({status, course != nullptr, built, filming});

    for (auto [text] : nodes.status)
        if (text.value != stage.text) text.value = stage.text;
    const bool failed = status.kind == Kind::Failed;
    // `display` has to be the opposite of `failed`, so equal values mean that it must flip. The
    // bar is hidden on failure.
    for (auto [style] : nodes.bar)
        if (style.display == failed) style.display = !failed;
    // At 0.05 seconds a frame this covers a fifth of the remaining way. The cap at 1 makes a very
    // long frame land on the target instead of passing it.
    locals->shown_progress += (stage.target - locals->shown_progress) * std::min(bar_speed * dt, 1.0f);
    for (auto [style] : nodes.fill)
        style.width = percent(100.0f * locals->shown_progress);
    // Stands in for the player's keys while there are no settings.
    static const KeyOverrides default_keys;
    // At 13 seconds this is index 2, the third tip.
    const std::string tip =
        loading_tip(saturate_cast<std::size_t>(now / tip_seconds), settings ? settings->keys : default_keys);
    for (auto [text] : nodes.tip)
        if (text.value != tip) text.value = tip;
    const std::string tagline = translate("load-tagline");
    for (auto [text] : nodes.tagline)
        if (text.value != tagline) text.value = tagline;

    // A missing scenery or filming that is switched off does not hold the screen back, but the
    // course, its pieces and the spells do.
    const bool ready = course && built >= 1.0f && !spells.list.empty() && (clips_done || no_film);
    // Both counters keep their values in a frame that is not ready; they pause and do not start
    // over.
    if (!ready) return;
    locals->ready_time += dt;
    const bool quiet = new_meshes.empty();
    // A single new mesh sets the quiet time back to zero.
    locals->quiet_time = quiet ? locals->quiet_time + dt : 0.0f;
    const bool settled = locals->ready_time > settle_seconds && quiet && locals->quiet_time > settle_seconds;
    // The longest wait counts ready time only, so it ends a wait for quiet but never one for
    // loading.
    if (locals->ready_time > longest_wait || settled) next.set(Phase::Title);
}

} // namespace halvoria::loading
