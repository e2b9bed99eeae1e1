/*
 * Runs the browser sign-in and keeps its result in the system's credential store.
 * `start_browser_login` makes a random state and opens the page with it; the caller then passes
 * the same `PendingLogin` to `poll_login` until that gives an account or an error. A finished
 * account is stored as JSON, which later program runs read back through `load_stored_account`.
 * Between calls nothing is held here: the state lives in `PendingLogin` and in the store.
 */
#include "veldra-online/login.hpp"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "veldra-base/crypto.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/os/credentials.hpp"
#include "veldra-base/os/desktop.hpp"
#include "veldra-base/records/json.hpp"
#include "veldra-base/text.hpp"
#include "veldra-net/http.hpp"

namespace veldra::online {
namespace {

constexpr Logger logger{"veldra_online::login"};

/// The browser side may take its time, but not for ever.
constexpr Duration longest_login = std::chrono::seconds(300);
constexpr Duration poll_limit = std::chrono::seconds(20);
/// A token about to run out would fail on the way to the server.
constexpr std::uint64_t expiry_margin_seconds = 60;
// In bytes: 10 << 20 is 10,485,760, or 10 MiB.
constexpr std::uint64_t poll_body_limit = 10 << 20;

// Reading, writing and deleting share this key; changing it would leave sign-ins stored under the
// old one unfound.
const os::CredentialKey store_key{.service = "Veldra", .user = "battlenet"};

/// The service's answer once the browser is done.
struct Finished {
    std::string access_token;
    std::uint64_t expires_in = 0;
    std::uint64_t account_id = 0;
    std::string battletag;
};

Record<Finished> record_of(const Finished*) {
    return {"Finished",
            {field<&Finished::access_token>("access_token"), field<&Finished::expires_in>("expires_in"),
             field<&Finished::account_id>("account_id"), field<&Finished::battletag>("battletag")}};
}

/// Unix seconds, saturated, since the service's figure is outside input.
std::uint64_t later_by(std::uint64_t now, std::uint64_t seconds) {
    // Compares with the room left instead of adding first, because an unsigned sum would wrap
    // round to a small time. With `now` 10 below the maximum, adding 20 gives the maximum.
    return seconds > std::numeric_limits<std::uint64_t>::max() - now ? std::numeric_limits<std::uint64_t>::max()
                                                                     : now + seconds;
}

bool is_ascii_letters(std::string_view text) {
    // `all_of` is true for an empty range, so empty text has to be ruled out separately.
    return !text.empty() &&
           std::ranges::all_of(text, [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

void keep_account(const Account& account) {
    // A failed write is only logged; the player is still signed in for this run, as `poll_login`
    // returns the account regardless.
    if (const auto written = os::write_credential(store_key, to_json(account)); !written) {
        logger.warn("could not keep the login in the key store: {}", written.error());
        return;
    }
    logger.info("logged in as {}", account.battletag);
}

std::optional<Account> read_stored_account() {
    const auto secret = os::read_credential(store_key);
    // The outer test is for a failed read, the inner one for a read that found no entry.
    if (!secret || !*secret) return std::nullopt;
    auto account = from_json<Account>(**secret);
    // Stored text that does not parse counts as no sign-in.
    if (!account) return std::nullopt;
    return std::move(*account);
}

} // namespace

// Stands outside the anonymous namespace because argument-dependent lookup for an `Account`
// searches `veldra::online` itself, not the anonymous namespace within it. The keys are the format
// of the stored sign-in, so renaming one affects entries already written.
static Record<Account> record_of(const Account*) {
    return {"Account",
            {field<&Account::account_id>("account_id"), field<&Account::battletag>("battletag"),
             field<&Account::access_token>("access_token"), field<&Account::expires_at>("expires_at")}};
}

PendingLogin PendingLogin::begin(std::string_view base) {
    // Removes repeated slashes too, so that appending "/auth/..." never doubles one.
    while (base.ends_with('/'))
        base.remove_suffix(1);
    // Zero padding makes each number 16 hex digits, so the state is 32 characters long whatever
    // the values.
    return {.state = fmt::format("{:016x}{:016x}", secure_random_u64(), secure_random_u64()),
            .base = std::string(base),
            .started = steady_now()};
}

std::string PendingLogin::start_address(std::optional<std::string_view> game,
                                        std::optional<std::string_view> language) const {
    const std::string game_part = game ? fmt::format("&game={}", *game) : "";
    const std::string language_part = language && is_ascii_letters(*language) ? fmt::format("&lang={}", *language) : "";
    return fmt::format("{}/auth/start?state={}{}{}", base, state, game_part, language_part);
}

std::expected<PendingLogin, std::string> start_browser_login(std::string_view base,
                                                             std::optional<std::string_view> game,
                                                             std::optional<std::string_view> language) {
    PendingLogin login = PendingLogin::begin(base);
    if (const auto opened = os::open_url(login.start_address(game, language)); !opened) {
        return std::unexpected(fmt::format("{} {}", login_no_browser_text, opened.error().message()));
    }
    // Set again once the browser is open, so that the time spent opening it does not count towards
    // the limit.
    login.started = steady_now();
    return login;
}

LoginPoll poll_login(const PendingLogin& login) {
    // Tested before the request, so an overdue sign-in costs no network call.
    if (steady_now() - login.started > longest_login) return std::unexpected(std::string(login_too_long_text));
    // Kept without the state, since this address goes into error texts and the state is a secret.
    const std::string address = fmt::format("{}/auth/poll", login.base);
    const auto answer = net::http_request({.url = fmt::format("{}?state={}", address, login.state),
                                           .timeout = poll_limit,
                                           .body_limit = poll_body_limit});
    if (!answer) {
        if (answer.error().status == 403) return std::unexpected(std::string(login_other_network_text));
        return std::unexpected(fmt::format("{}: {}", address, answer.error().text));
    }
    const std::string_view body = text_of(answer->body);
    if (!is_utf8(body)) return std::unexpected(fmt::format("{}: the answer is no UTF-8 text", address));
    const auto finished = from_json<Finished>(body);
    // An answer that is not a full `Finished` record means the browser is not done yet; the caller
    // may ask again until the time limit ends it.
    if (!finished) return std::nullopt;
    // The service gives a lifetime, the account keeps a point in time: 3600 seconds received at
    // 1000 are stored as 4600.
    Account account{.account_id = finished->account_id,
                    .battletag = finished->battletag,
                    .access_token = finished->access_token,
                    .expires_at = later_by(unix_seconds(), finished->expires_in)};
    keep_account(account);
    return account;
}

std::optional<Account> load_stored_account() {
    auto account = read_stored_account();
    // At time 1000 the bound is 1060: an account that expires at 1060 is refused, one that expires
    // at 1061 is given.
    if (!account || account->expires_at <= later_by(unix_seconds(), expiry_margin_seconds)) return std::nullopt;
    return account;
}

bool stored_account_expired() {
    // False when nothing readable is stored, so a player who never signed in is not taken for one
    // whose sign-in ran out.
    return read_stored_account() && !load_stored_account();
}

void forget_stored_account() {
    (void)os::delete_credential(store_key);
}

} // namespace veldra::online
