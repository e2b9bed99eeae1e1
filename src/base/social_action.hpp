#pragma once

#include <cstdint>
#include <string>

namespace halvoria {

/// The text fields of the friends window.
enum class InputField : std::uint8_t { Name, Code, Guest };

/// A command of the friends and group window: `SocialAction::Ready`, `{SocialAction::Kick, player}`.
struct SocialAction {
    enum class Kind : std::uint8_t {
        LogIn,
        LogOut,
        PlayAsGuest,
        SeatMenu,
        Mute,
        ReportPlayer,
        AddFriend,
        Accept,
        Decline,
        Remove,
        Invite,
        CreateGroup,
        JoinGroup,
        LeaveGroup,
        Kick,
        AcceptInvite,
        DeclineInvite,
        Focus,
        Bots,
        Ready,
    };
    using enum Kind;

    constexpr SocialAction(Kind of = Kind::LogIn, std::uint64_t whom = 0) : kind(of), id(whom) {}

    static constexpr SocialAction focus(InputField field) {
        SocialAction action(Focus);
        action.field = field;
        return action;
    }

    static constexpr SocialAction bots(std::int8_t step) {
        SocialAction action(Bots);
        action.step = step;
        return action;
    }

    Kind kind;
    /// Of `Focus`.
    InputField field = InputField::Name;
    /// Of `Bots`: one more or one fewer.
    std::int8_t step = 0;
    /// The player concerned; of `AcceptInvite` and `DeclineInvite`, the invitation's place in its list.
    std::uint64_t id;

    constexpr bool operator==(const SocialAction&) const = default;
};

/// For logs: "Kick(42)", "Focus(Code)".
std::string to_string(const SocialAction& action);

} // namespace halvoria
