#pragma once

#include <cstdint>
#include <string>

namespace halvoria {

/// A command of the community track browser: `CommunityAction::Play`, `{CommunityAction::Page, -1}`.
struct CommunityAction {
    /// The comment on a kind says what its `value` is.
    enum class Kind : std::uint8_t {
        Search,
        /// A sort order.
        Sort,
        /// A site filter.
        Site,
        /// A step.
        Page,
        /// A row of the page.
        Open,
        Close,
        Play,
        Import,
        Like,
        Report,
        Withdraw,
        Refresh,
    };
    using enum Kind;

    constexpr CommunityAction(Kind of = Kind::Search, int number = 0) : kind(of), value(number) {}

    Kind kind;
    int value;

    constexpr bool operator==(const CommunityAction&) const = default;
};

/// For logs: "Page(-1)".
std::string to_string(const CommunityAction& action);

} // namespace halvoria
