#pragma once

#include "base/action.hpp"
#include "online/friends/friends_input.hpp"
#include "veldra-engine/engine.hpp"

#include <vector>

namespace halvoria::friends::testing {

/// Resource: what a system after the friends input, such as the menu's, still saw of this frame's keys and queue.
struct LaterView {
    std::vector<KeyCode> keys;
    std::vector<Action> actions;
};

/// Adds the system that fills `LaterView`.
inline void watch_after_friends_input(App& app) {
    app.insert_resource(LaterView{});
    app.add(Update, group([](const Keyboard& keys, const UiActions& actions, LaterView& view) {
                        view.keys = keys.all_just_pressed();
                        view.actions = actions.list;
                    }).after(friends_input));
}

inline KeyboardInput typed(std::string text, KeyCode code = KeyCode::KeyA) {
    return {.code = code, .key = LogicalKey::Character, .text = std::move(text)};
}

inline KeyboardInput key(LogicalKey logical, KeyCode code) {
    return {.code = code, .key = logical};
}

} // namespace halvoria::friends::testing
