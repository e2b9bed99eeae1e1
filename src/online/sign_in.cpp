#include "online/sign_in.hpp"

#include "base/folders.hpp"
#include "base/i18n.hpp"
#include "base/settings.hpp"
#include "online/endpoints.hpp"
#include "online/signed_in_tag.hpp"
#include "veldra-base/crypto.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/os/file.hpp"
#include "veldra-base/text.hpp"
#include "veldra-online/input_rules.hpp"

#include <array>

namespace halvoria::online {
namespace {

constexpr Logger logger{"halvoria::online"};

/// Seconds between two polls of the browser sign-in.
constexpr float sign_in_poll_spacing = 1.5f;
constexpr std::size_t guest_key_bytes = 16;
constexpr std::string_view game_name = "halvoria";

/// A switch's value, unless it is no UTF-8 text.
std::optional<std::string> text_switch(std::string_view name) {
    auto value = env_text(name);
    if (value && !is_utf8(*value)) return std::nullopt;
    return value;
}

struct Identity {
    Auth auth;
    /// It came from a developer switch.
    bool made_up = false;
};

std::optional<Identity> find_identity(const Online& online) {
    if (auto name = text_switch("HALVORIA_DEV_NAME")) return Identity{auth::Dev{.name = std::move(*name)}, true};
    auto guest = text_switch("HALVORIA_DEV_GUEST");
    const bool made_up = guest.has_value();
    if (!made_up) guest = online.guest_name;
    if (guest) return Identity{auth::Guest{.key = guest_key(guest_key_file()), .name = std::move(*guest)}, made_up};
    if (auto account = load_stored_account()) return Identity{auth::BattleNet{.token = account->access_token}};
    return std::nullopt;
}

std::string_view kind_of(const Auth& auth) {
    return std::visit([](const auto& identity) { return identity.wire_name; }, auth);
}

void connect(Online& online, Identity identity) {
    const std::string endpoint = play_endpoint();
    // The identity's kind, never its token or key.
    logger.info("online: connecting to {} ({})", endpoint, kind_of(identity.auth));
    online.client = connect_client(endpoint, std::string(game_name), std::move(identity.auth));
    online.dev_identity = identity.made_up;
    online.status = OnlineStatus::Connecting;
}

void play_as_account(Online& online, Account account) {
    online.kept_battletag = std::move(account.battletag);
    // Whoever played before, the new sign-in is who plays now.
    online.drop_identity();
    connect(online, Identity{auth::BattleNet{.token = std::move(account.access_token)}});
}

void take_login_answer(Online& online, LoginAnswer answer) {
    // A sign-in started again, or given up, meanwhile.
    if (!online.sign_in || online.sign_in->state != answer.state) return;
    if (!answer.poll) {
        online.sign_in.reset();
        online.status = OnlineStatus::LoggedOut;
        online.notify(login_failure_text(answer.poll.error()));
        return;
    }
    if (!*answer.poll) return;
    online.sign_in.reset();
    play_as_account(online, std::move(**answer.poll));
}

/// Polls on the blocking pool, since one poll may take 20 seconds; a connection that exists meanwhile stays.
void follow_sign_in(Online& online, float delta, Task<LoginAnswer>& poll) {
    if (poll) {
        if (auto answer = poll.poll()) take_login_answer(online, std::move(*answer));
        return;
    }
    online.sign_in_poll -= delta;
    if (online.sign_in_poll > 0.0f) return;
    online.sign_in_poll = sign_in_poll_spacing;
    poll = spawn_blocking([login = *online.sign_in] { return LoginAnswer{login.state, poll_login(login)}; });
}

} // namespace

void sign_in_and_connect(Online& online, const RealClock& clock, Local<Task<LoginAnswer>> poll) {
    if (online.sign_in) {
        follow_sign_in(online, clock.delta(), *poll);
        return;
    }
    if (online.client || online.status == OnlineStatus::LoggedOut || online.status == OnlineStatus::Refused) return;
    if (auto identity = find_identity(online)) {
        connect(online, std::move(*identity));
        return;
    }
    if (login_expired()) online.notify(translate("online-login-expired"));
    online.status = OnlineStatus::LoggedOut;
}

void adopt_sign_in(Online& online, Account account) {
    // A guest's name waits for its connection in the next frame: that too is somebody to play as.
    if (online.client || online.sign_in || online.guest_name) return;
    play_as_account(online, std::move(account));
}

void online_from_settings(Online& online, const Settings* settings) {
    if (!settings) return;
    if (auto name = check_guest_name(settings->online_guest)) online.guest_name = std::move(*name);
    online.muted = {settings->muted.begin(), settings->muted.end()};
}

void remember_stored_sign_in(Online& online, const SignedInTag* signed_in) {
    if (signed_in) online.kept_battletag = signed_in->battletag;
}

bool login_expired() {
    // A developer's made-up identity never uses the stored sign-in.
    if (env_is_set("HALVORIA_DEV_NAME")) return false;
    return stored_account_expired();
}

Path guest_key_file() {
    return data_folder() / "cache" / "halvoria" / "guest-key.txt";
}

std::string guest_key(const Path& file) {
    if (const auto text = read_text_file(file)) {
        if (const std::string_view key = trim(*text); is_guest_key(key)) {
            // An earlier build kept the key readable by all; it is closed as it stands.
            if (os::open_to_others(file)) (void)replace_private_file(file, *text);
            return std::string(key);
        }
    }
    std::array<std::uint8_t, guest_key_bytes> bytes{};
    secure_random(bytes);
    std::string key = to_hex(bytes);
    // The key is a credential: no other user of the machine may read it.
    if (const auto kept = replace_private_file(file, key); !kept)
        logger.warn("online: the guest's key not kept ({})", kept.error().message());
    return key;
}

} // namespace halvoria::online
