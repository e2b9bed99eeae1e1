#include "online/friends/friends_input.hpp"

#include "online/friends/friends_body.hpp"
#include "online/friends/friends_rules.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>
#include <utility>

namespace halvoria::friends {
namespace {

/// Control characters, the C1 set included, never reach a field.
bool is_typeable(char32_t character) {
    return character >= 0x20 && !(character >= 0x7f && character <= 0x9f);
}

void append_typed(std::string& text, std::string_view typed, InputField field) {
    std::size_t offset = 0;
    while (offset < typed.size()) {
        const char32_t character = next_char(typed, offset);
        // Only a guest name has blanks in it.
        if (!is_typeable(character) || (character == U' ' && field != InputField::Guest)) continue;
        if (char_count(text) < field_limit(field)) append_char(text, character);
    }
}

SocialAction submit_action(InputField field) {
    switch (field) {
    case InputField::Code: return SocialAction::JoinGroup;
    case InputField::Guest: return SocialAction::PlayAsGuest;
    default: return SocialAction::AddFriend;
    }
}

bool is_friends_action(const Action& action) {
    return action.kind == Action::Social || action.kind == Action::Friends || action.kind == Action::CloseFriends;
}

} // namespace

void type_into_field(Inputs& inputs, const KeyboardInput& key, UiActions& actions) {
    if (!key.pressed || !inputs.focus) return;
    const InputField field = *inputs.focus;
    std::string& text = inputs.text(field);
    switch (field_key(key)) {
    case LogicalKey::Character: return append_typed(text, key.text, field);
    case LogicalKey::Space: return append_typed(text, " ", field);
    case LogicalKey::Backspace: return pop_char(text);
    case LogicalKey::Enter: return actions.push(submit_action(field));
    default: return;
    }
}

void friends_input(Mut<FriendsOpen> open, Mut<Inputs> inputs, Mut<GroupReady> ready, Mut<Settings> settings,
                   Mut<online::Online> online, Mut<Keyboard> keyboard, MessageReader<KeyboardInput> keys,
                   UiActions& actions) {
    FriendsOpen next_open = *open;
    Inputs next_inputs = *inputs;
    if (next_open.open) {
        // A field that the window stopped showing after it was clicked, as the player signed in or out or made or
        // joined a group, holds no focus: keys went into it unseen, and Esc took only that unseen focus away.
        if (next_inputs.focus && !shows_field(*online, *next_inputs.focus)) next_inputs.focus.reset();
        for (const KeyboardInput& key : keys.read())
            type_into_field(next_inputs, key, actions);
        if (keyboard->just_pressed(KeyCode::Escape)) {
            if (next_inputs.focus)
                next_inputs.focus.reset();
            else
                next_open.open = false;
        }
        keyboard.edit().clear();
    } else {
        keys.clear();
    }

    // The online state is written only in a frame with something to do, so that whoever watches it is not woken
    // in every frame.
    if (std::ranges::any_of(actions.list, is_friends_action)) {
        Settings next_settings = *settings;
        GroupReady next_ready = *ready;
        online::Online& state = online.edit();
        std::erase_if(actions.list, [&](const Action& action) {
            return !handle_social_action(action, next_open, next_inputs, next_settings, state, next_ready);
        });
        settings.set(std::move(next_settings));
        ready.set(next_ready);
    }
    open.set(next_open);
    inputs.set(std::move(next_inputs));
}

void close_for_race(Mut<FriendsOpen> open, Mut<Inputs> inputs) {
    open.set(FriendsOpen{});
    if (inputs->focus) inputs.edit().focus.reset();
}

} // namespace halvoria::friends
