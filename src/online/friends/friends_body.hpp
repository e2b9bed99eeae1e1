// The content of the friends window, built whole from the online state and the text fields.
#pragma once

#include "base/online.hpp"
#include "online/friends/friends_state.hpp"
#include "ui/palette.hpp"
#include "veldra-engine/ui/builder.hpp"

#include <string>
#include <string_view>

namespace halvoria::friends {

namespace colours {
/// Online, in a group, ready.
inline constexpr Color green = Color::srgb(0.357f, 0.890f, 0.541f);
/// Offline, not ready, second lines, placeholders.
inline constexpr Color dim = palette::grey_blue;
/// Racing, requests and invitations to the player, the frames of text fields.
inline constexpr Color cyan = palette::cyan;
/// Names, and typed text.
inline constexpr Color light = palette::key_text;
} // namespace colours

/// A text field that focuses itself when clicked. `placeholder` is already translated.
UiBuilder text_field(UiBuilder parent, std::string_view text, std::string_view placeholder, InputField field,
                     bool focused);

/// "MAGE · LEADER · READY": the hero that the member shows, whether they lead, and whether they are away or ready.
std::string member_line(const online::Member& member, const online::Group& group, const online::Online& online);

/// Whether a member's state says ready. Only the boolean true counts.
bool is_ready(const online::Member& member);

/// Whether the window shows the field now: the guest name to a player who may sign in, the friend's name to one
/// signed in with an account, the group code outside a group.
bool shows_field(const online::Online& online, InputField field);

/// Fills `body`, which must be empty, with all that the window shows.
void fill_friends_body(UiBuilder body, const online::Online& online, const Inputs& inputs);

} // namespace halvoria::friends
