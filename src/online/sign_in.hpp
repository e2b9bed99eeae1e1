#pragma once

#include "base/online.hpp"
#include "base/prelude.hpp"
#include "veldra-base/files.hpp"
#include "veldra-engine/engine.hpp"

#include <string>

namespace halvoria {
struct Settings;
}

// Who the player is online, and the connection that follows from it.
namespace halvoria::online {

/// A poll of the browser sign-in, done on the blocking pool, and the sign-in it was for.
struct LoginAnswer {
    std::string state;
    LoginPoll poll;
};

/// Connects as soon as an identity is known, and follows the browser sign-in. Nothing here waits for the network.
void sign_in_and_connect(Online& online, const RealClock& clock, Local<Task<LoginAnswer>> poll);

/// A browser sign-in that finished outside the online face, as the one before a download without an installation:
/// the game plays as that account when it has nobody to play as yet, and keeps the identity that it has otherwise.
void adopt_sign_in(Online& online, Account account);

/// Start-up: the guest name and the muted players, as the settings keep them.
void online_from_settings(Online& online, const Settings* settings);

struct SignedInTag;

/// Start-up: the BattleTag of the sign-in that start-up found stored.
void remember_stored_sign_in(Online& online, const SignedInTag* signed_in);

/// Whether the stored sign-in has run out, or is about to.
bool login_expired();

/// Where the guest's key of this data folder is kept.
Path guest_key_file();

/// The key kept in `file`, or a new one, which is kept there for the next run.
std::string guest_key(const Path& file);

} // namespace halvoria::online
