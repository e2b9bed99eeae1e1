/*
 * Signs a browser in and trades that sign-in for a token. A start request files an account under
 * the state it names; the next poll for that state takes the account out and hands out a token,
 * which account_for later turns back into the account. The maps and the account counter are
 * touched only with mutex_ held: the entry points take it, and account_named relies on its caller
 * for it.
 */
#include "standin/serve/sign_in.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "veldra-base/clock.hpp"
#include "veldra-base/crypto.hpp"
#include "veldra-base/text.hpp"

namespace standin {
namespace {

using namespace veldra;

constexpr std::string_view default_name = "Spieler";
constexpr std::size_t longest_name = 12;
constexpr std::uint64_t first_tag_number = 1000;

/// Only letters and digits, so that the name needs no decoding and cannot break the page.
std::optional<std::string> readable_name(std::optional<std::string> name) {
    // The size counts bytes. A name that is refused here, such as one of 13 letters, counts as no
    // name: the sign-in still succeeds, but under a new default account.
    if (!name || name->empty() || name->size() > longest_name) return std::nullopt;
    if (!std::ranges::all_of(*name, [](char c) { return is_ascii_alphanumeric(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    return name;
}

std::string new_token() {
    // Padding each number to 16 digits makes every token 48 hex digits long, which need no
    // escaping in the JSON reply.
    return fmt::format("{:016x}{:016x}{:016x}", secure_random_u64(), secure_random_u64(), secure_random_u64());
}

WebReply page(int status, std::string_view text) {
    return {.status = status,
            .body = fmt::format("<!doctype html><meta charset=utf-8><title>Halvoria</title><p>{}</p>\n", text),
            .headers = {{"Content-Type", "text/html; charset=utf-8"}}};
}

} // namespace

std::optional<WebReply> SignIn::answer(const WebRequest& request) {
    if (request.path == "/auth/start") return start(request);
    if (request.path == "/auth/poll") return poll(request);
    return std::nullopt;
}

WebReply SignIn::start(const WebRequest& request) {
    const auto state = request.parameter("state");
    if (!state || state->empty()) return page(400, "Diese Anmeldung kennt kein Spiel.");
    const std::scoped_lock lock(mutex_);
    const SignedIn account = account_named(readable_name(request.parameter("as")));
    finished_[*state] = account;
    return page(200, fmt::format("Angemeldet als {}. Du kannst zum Spiel zurückkehren.", account.battletag));
}

WebReply SignIn::poll(const WebRequest& request) {
    const std::string state = request.parameter("state").value_or("");
    const std::scoped_lock lock(mutex_);
    auto found = finished_.find(state);
    // Once sign_in_unopened was called, an unknown state is finished on the spot. An empty state
    // stays pending, since start refuses to file one.
    if (found == finished_.end() && unopened_ && !state.empty())
        found = finished_.emplace(state, account_named(*unopened_)).first;
    if (found == finished_.end()) return {.body = R"({"status":"pending"})"};

    const SignedIn account = found->second;
    // A finished state is good for one token. A second poll finds nothing and is pending again,
    // unless unopened_ is set.
    finished_.erase(found);
    const std::string token = new_token();
    tokens_[token] = {account, unix_seconds() + token_lifetime};
    return {.body = fmt::format(R"({{"access_token":"{}","expires_in":{},"account_id":{},"battletag":"{}"}})", token,
                                token_lifetime, account.account_id, account.battletag),
            .headers = {{"Content-Type", "application/json"}}};
}

// Call with mutex_ held. Without a name each call makes another account, because nothing is filed
// in named_.
SignedIn SignIn::account_named(std::optional<std::string> name) {
    if (name) {
        if (const auto known = named_.find(*name); known != named_.end()) return known->second;
    }
    ++accounts_;
    // Ids start at 1, so a first account named Max becomes Max#1001, and a second one without a
    // name Spieler#1002.
    SignedIn account{.account_id = accounts_,
                     .battletag =
                         fmt::format("{}#{}", name.value_or(std::string(default_name)), first_tag_number + accounts_)};
    if (name) named_[*name] = account;
    return account;
}

std::expected<SignedIn, std::string> SignIn::account_for(std::string_view token) const {
    const std::scoped_lock lock(mutex_);
    const auto found = tokens_.find(token);
    if (found == tokens_.end()) return std::unexpected("login-invalid");
    // A token has already run out in the second that equals its expiry.
    if (found->second.expires_at <= unix_seconds()) return std::unexpected("login-expired");
    return found->second.account;
}

void SignIn::sign_in_unopened(std::optional<std::string> name) {
    const std::scoped_lock lock(mutex_);
    // The outer optional is set even when the name is missing or refused; it is the switch that
    // poll tests. An empty inner one gives each unopened state a new account.
    unopened_ = readable_name(std::move(name));
}

void SignIn::expire_tokens() {
    const std::scoped_lock lock(mutex_);
    // The entries stay, so that account_for answers "login-expired" and not "login-invalid".
    for (auto& [token, held] : tokens_)
        held.expires_at = 0;
}

std::vector<std::string> SignIn::handed_out() const {
    const std::scoped_lock lock(mutex_);
    std::vector<std::string> tokens;
    tokens.reserve(tokens_.size());
    for (const auto& [token, held] : tokens_)
        tokens.push_back(token);
    return tokens;
}

} // namespace standin
