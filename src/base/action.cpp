/*
 * Carries an action raised in the interface to the log, the queue and a sound. `push_action` does
 * the three in that order and asks `sound_of` for the sound, which may be none. The choice goes
 * from the special case through opening and closing to values, and whatever is left gets the plain
 * click.
 */
#include "base/action.hpp"

#include "veldra-base/log.hpp"
#include "veldra-engine/ecs/commands.hpp"
#include "veldra-render/audio/play_sound.hpp"

#include <algorithm>
#include <optional>

namespace halvoria {
namespace {

constexpr Logger logger{"halvoria::ui::widgets"};

template <class Kind>
bool is_one_of(Kind kind, std::initializer_list<Kind> kinds) {
    return std::ranges::find(kinds, kind) != kinds.end();
}

bool picks_a_value(const Action& action) {
    using enum Action::Kind;
    // The inner kind decides here: a `Sort` gives the step sound, while a `Play` falls to the
    // click.
    if (action.kind == Community) {
        return is_one_of(action.community.kind,
                         {CommunityAction::Sort, CommunityAction::Site, CommunityAction::Page, CommunityAction::Open});
    }
    return is_one_of(action.kind, {HeroPrev,       HeroNext, SlotNext, Adjust,       SitePrev,    SiteNext,    PickHero,
                                   PickAbility,    PickSite, PickOwn,  OwnMode,      ToggleGhost, SetStrength, SetLimit,
                                   StepCheckpoint, OwnPage,  Choose,   LobbyBracket, LobbyPick,   BotStrength});
}

std::optional<UiSound> sound_of(const Action& action) {
    using enum Action::Kind;
    // Without this case a `Focus` would reach the last line and click.
    if (action.kind == Social && action.social.kind == SocialAction::Focus) return std::nullopt;
    if (is_one_of(action.kind, {Settings, Friends, OpenMode, OpenOwn, HeroGrid, SlotPicker, OpenCommunity})) {
        return UiSound::Open;
    }
    if (is_one_of(action.kind, {CloseSettings, CloseFriends, MenuBack, ClosePicker})) return UiSound::Close;
    return picks_a_value(action) ? UiSound::Step : UiSound::Click;
}

} // namespace

bool UiActions::contains(Action action) const {
    // Compares whole actions, values included: `contains(Action::PickHero)` asks for hero 0 and
    // does not find `{PickHero, 3}`.
    return std::ranges::find(list, action) != list.end();
}

void push_action(const Action& action, UiActions& actions, Commands commands) {
    logger.info("ui: {}", to_string(action));
    actions.push(action);
    if (const auto sound = sound_of(action)) play_ui_sound(commands, *sound);
}

void play_ui_sound(Commands commands, UiSound sound) {
    commands.spawn(render::PlaySound{.kit = std::to_underlying(sound), .despawn_when_done = true});
}

} // namespace halvoria
