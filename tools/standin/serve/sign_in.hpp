#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standin/web/web_server.hpp"

namespace standin {

/// A Battle.net account as the sign-in service knows it.
struct SignedIn {
    std::uint64_t account_id = 0;
    std::string battletag;
};

/// The browser sign-in of the game's server. Whoever opens the start page is signed in at once, under the name that
/// its "as" parameter gives, or else under a new one; the next poll for that state hands out a token. Safe from any
/// thread.
class SignIn {
public:
    /// Seconds for which a token holds.
    static constexpr std::uint64_t token_lifetime = 30ull * 24 * 3600;

    /// Answers "/auth/start" and "/auth/poll"; nothing for any other path.
    std::optional<WebReply> answer(const WebRequest& request);

    /// The account of a token that was handed out, or the code of the refusal: "login-invalid" or "login-expired".
    [[nodiscard]] std::expected<SignedIn, std::string> account_for(std::string_view token) const;

    /// From now on a poll for a state that no browser has opened finishes too, as if a browser had opened it with this
    /// name. Nothing ends that.
    void sign_in_unopened(std::optional<std::string> name);

    /// Every token handed out so far has run out.
    void expire_tokens();

    /// The tokens handed out so far, for a test to look for them where they must not be.
    [[nodiscard]] std::vector<std::string> handed_out() const;

private:
    struct Token {
        SignedIn account;
        std::uint64_t expires_at = 0;
    };

    WebReply start(const WebRequest& request);
    WebReply poll(const WebRequest& request);
    SignedIn account_named(std::optional<std::string> name);

    mutable std::mutex mutex_;
    /// By the state of the sign-in, until its token is fetched.
    std::map<std::string, SignedIn> finished_;
    std::map<std::string, Token, std::less<>> tokens_;
    /// By the name that the start page was given, so that the same name is the same account.
    std::map<std::string, SignedIn> named_;
    std::uint64_t accounts_ = 0;
    std::optional<std::optional<std::string>> unopened_;
};

} // namespace standin
