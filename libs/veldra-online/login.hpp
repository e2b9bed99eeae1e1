#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "veldra-base/clock.hpp"

// Signing in through the browser, and the sign-in kept in the credential store. Every call blocks, and is safe from any
// thread. Failures are German texts for the player.

namespace veldra::online {

inline constexpr std::string_view login_too_long_text = "Die Anmeldung hat zu lange gedauert.";
inline constexpr std::string_view login_other_network_text =
    "Die Anmeldung kam aus einem anderen Netz. Bitte im Spiel neu anmelden.";
/// Followed by the system's reason.
inline constexpr std::string_view login_no_browser_text = "Browser konnte nicht geöffnet werden.";

/// A sign-in that the player is finishing in the browser.
struct PendingLogin {
    /// Random, and a secret: whoever knows it can fetch the token.
    std::string state;
    /// The sign-in service's address, without a final "/".
    std::string base;
    Instant started;

    /// A new sign-in, for which no browser is open yet.
    static PendingLogin begin(std::string_view base);

    /// The page for the browser. A language that is not all ASCII letters is left out.
    [[nodiscard]] std::string start_address(std::optional<std::string_view> game = {},
                                            std::optional<std::string_view> language = {}) const;
};

struct Account {
    std::uint64_t account_id = 0;
    std::string battletag;
    std::string access_token;
    /// Unix time.
    std::uint64_t expires_at = 0;

    bool operator==(const Account&) const = default;
};

/// Opens the sign-in page in the default browser.
std::expected<PendingLogin, std::string> start_browser_login(std::string_view base,
                                                             std::optional<std::string_view> game = {},
                                                             std::optional<std::string_view> language = {});

/// The account once the browser is done, nothing until then.
using LoginPoll = std::expected<std::optional<Account>, std::string>;

/// Asks the service once, which can take 20 seconds. A finished sign-in is stored, as far as the store allows.
LoginPoll poll_login(const PendingLogin& login);

/// The stored sign-in, unless it expires within a minute.
std::optional<Account> load_stored_account();

/// Whether a sign-in is stored that `load_stored_account` no longer gives.
bool stored_account_expired();

void forget_stored_account();

} // namespace veldra::online
