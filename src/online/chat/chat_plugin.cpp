#include "online/chat/chat.hpp"

#include "online/friends/friends_input.hpp"

namespace halvoria::chat {

void ChatPlugin::build(App& app) {
    app.init_resource<ChatInput, UiActions, online::Online>();
    // Typed text goes before every shortcut: the friends window's, and through it the menu's and the race's.
    app.add(Update, group(chat_input).before(friends::friends_input));
    app.add(Update, group(chat_panel, dev_chat_line));
}

} // namespace halvoria::chat
