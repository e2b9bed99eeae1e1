/*
 * Carries the player's online session: it turns the connection status into text, passes requests
 * to the client, and keeps boards, rankings, ghosts, notices and mutes. A board, ranking or ghost
 * request first passes the shared throttle, then goes to the server, or is answered on the spot
 * with made-up data when the developer boards are on. Requests return nothing; callers look at the
 * stored results later. Logging in, playing as a guest and logging out share one step that clears
 * what belongs to the identity, after which the guest and log-out paths set the new status.
 */
#include "base/online.hpp"

#include "base/i18n.hpp"
#include "online/endpoints.hpp"
#include "online/net_version.hpp"
#include "profile/dev_boards.hpp"
#include "veldra-base/value_text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

namespace halvoria::online {
namespace {

/// Seconds between two forced requests of one key: a screen that insists still cannot flood the server.
constexpr double forced_spacing = 2.0;
/// Seconds between two plain requests of a board or a ranking.
constexpr double board_spacing = 20.0;
/// Seconds between two requests of one ghost, which is large and never changes.
constexpr double ghost_spacing = 60.0;
// Notices held at once; the oldest make way for a new one.
constexpr std::size_t most_notices = 4;

// The raw code, text and arguments, untranslated, for the debug form of a status.
std::string debug_form(const Reason& reason) {
    return DebugRecord("Reason")
        .field("code", reason.code)
        .field("text", reason.text)
        .field("args", reason.args)
        .text();
}

std::string reason_text(const Reason& reason) {
    return server_text(reason.code, reason.text, reason.args);
}

} // namespace

// Stays the same in every language, unlike `status_label`. The "?" is reached only by a kind
// outside the listed cases.
std::string to_string(const OnlineStatus& status) {
    switch (status.kind) {
    case OnlineStatus::NoServer: return "NoServer";
    case OnlineStatus::LoggedOut: return "LoggedOut";
    case OnlineStatus::LoggingIn: return "LoggingIn";
    case OnlineStatus::Connecting: return "Connecting";
    case OnlineStatus::Online: return "Online";
    case OnlineStatus::Lost: return fmt::format("Lost({})", debug_form(status.reason));
    case OnlineStatus::Refused: return fmt::format("Refused({})", debug_form(status.reason));
    }
    return "?";
}

// For the player, in the current language. A lost connection wraps its reason in a sentence of its
// own, while a refusal shows the server's reason alone.
std::string status_label(const OnlineStatus& status) {
    switch (status.kind) {
    case OnlineStatus::NoServer: return translate("online-no-server");
    case OnlineStatus::LoggedOut: return translate("online-logged-out");
    case OnlineStatus::LoggingIn: return translate("online-logging-in");
    case OnlineStatus::Connecting: return translate("online-connecting");
    case OnlineStatus::Online: return translate("online-online");
    case OnlineStatus::Lost: return translate("online-lost", {{"why", reason_text(status.reason)}});
    case OnlineStatus::Refused: return reason_text(status.reason);
    }
    return {};
}

// Compares up to the first full stop of each known text, or the whole text if it has none. An
// unknown error is shown as it came, inside the general failure message.
std::string login_failure_text(std::string_view error) {
    // The library's texts may go on after these words, so only their beginnings are compared.
    if (error.starts_with(login_too_long_text.substr(0, login_too_long_text.find('.'))))
        return translate("online-login-too-long");
    if (error.starts_with(login_other_network_text.substr(0, login_other_network_text.find('.'))))
        return translate("online-login-other-network");
    if (error.starts_with(login_no_browser_text.substr(0, login_no_browser_text.find('.'))))
        return translate("online-login-no-browser");
    return translate("online-login-failed", {{"why", std::string(error)}});
}

Online::Online() = default;
Online::Online(Online&& other) noexcept = default;
Online& Online::operator=(Online&& other) noexcept = default;
Online::~Online() = default;

std::optional<double> Online::server_time() const {
    return client ? client->server_time() : std::nullopt;
}

// Without a client the request is dropped, not kept for later.
void Online::send(ToServer request) const {
    if (client) client->send(std::move(request));
}

void Online::notify(std::string text) {
    // Leaves room for exactly one more: with four notices held, the first goes and three stay
    // before the new one is added.
    if (notices.size() >= most_notices) notices.erase(notices.begin(), notices.end() - (most_notices - 1));
    notices.push_back({.text = std::move(text), .age = 0.0f});
}

// Whether the request may go out now; if so, the time is noted under the key. Forced and plain
// requests share that time: after a request at 100 s, a forced one passes from 102 s and a plain
// board request from 120 s. A refused request does not move the time, so asking repeatedly cannot
// postpone the next one.
bool Online::throttle(std::string key, double interval, bool force) {
    const double spacing = force ? forced_spacing : interval;
    const auto found = sent_at.find(key);
    if (found != sent_at.end() && now - found->second < spacing) return false;
    sent_at.insert_or_assign(std::move(key), now);
    return true;
}

// One record is held per key, so a board of another course counts as not there. The pointer leads
// into `boards` and must not be kept across a change to it.
const BoardRecord* Online::board(std::string_view key, std::string_view course) const {
    const auto found = boards.find(key);
    if (found == boards.end() || found->second.course != course) return nullptr;
    return &found->second;
}

void Online::get_board(std::string_view key, std::string_view course, bool force) {
    // The course is part of the throttle key, so switching courses is not held back by the request
    // before.
    if (!throttle(fmt::format("b:{}:{}", key, course), board_spacing, force)) return;
    if (profile::dev_boards()) {
        boards.insert_or_assign(std::string(key), profile::fake_board(key, course, me));
        ++board_count;
        return;
    }
    send(to_server::GetBoard{.board = std::string(key), .course = std::string(course), .season = std::nullopt});
}

void Online::get_ranking(std::uint32_t bracket, bool force) {
    if (!throttle(fmt::format("r:{}", bracket), board_spacing, force)) return;
    if (profile::dev_boards()) {
        rankings.insert_or_assign(bracket, profile::fake_ranking(bracket, me));
        ++board_count;
        return;
    }
    send(to_server::GetRanking{.bracket = bracket, .season = std::nullopt});
}

void Online::get_ghost(std::string_view key, std::string_view course, PlayerId player) {
    // A ghost once fetched, or known to be missing, never changes.
    if (ghosts.contains({std::string(key), player})) return;
    if (!throttle(fmt::format("g:{}:{}", key, player), ghost_spacing, false)) return;
    if (profile::dev_boards()) {
        ghosts.insert_or_assign({std::string(key), player}, profile::fake_ghost(key));
        return;
    }
    send(to_server::GetGhost{
        .board = std::string(key), .course = std::string(course), .player = player, .season = std::nullopt});
}

void Online::submit_time(to_server::SubmitTime run) {
    // The answer to an earlier run must not pass for this one's.
    time_saved.reset();
    submitted = SubmittedTime{.board = run.board, .at = now};
    if (profile::dev_boards()) {
        time_saved = profile::fake_time_saved(run.board, run.course, run.seconds, run.reached);
        BoardRecord board = profile::fake_board(run.board, run.course, me);
        // The run just submitted stands in for the ghost of the board's first place.
        if (run.ghost && !board.entries.empty())
            ghosts.insert_or_assign({run.board, board.entries.front().player.id}, std::move(run.ghost));
        // Moves the board's name out of the run, so it has to come after the ghost is stored under
        // that name.
        boards.insert_or_assign(std::move(run.board), std::move(board));
        return;
    }
    send(std::move(run));
}

// No listing is passed on as none. An older tag on the mode is replaced, so a listing that is
// already tagged can be given again.
void Online::set_public(std::optional<Listing> listing) const {
    // Lobby lists are filtered by this tag, so only players of the same build find the lobby.
    if (listing) listing->mode = version_tag(listing->mode);
    send(to_server::SetPublic{.listing = std::move(listing)});
}

void Online::list_tracks(to_server::ListTracks page) const {
    send(std::move(page));
}

void Online::upload_track(to_server::UploadTrack upload) const {
    send(std::move(upload));
}

// Returns whether the player is muted afterwards. Muting also removes the lines already in the
// chat, and unmuting does not bring them back.
bool Online::toggle_mute(PlayerId player) {
    if (muted.erase(player) > 0) return false;
    muted.insert(player);
    std::erase_if(chat, [player](const ChatLine& line) { return line.from == player; });
    return true;
}

// Leaves the status, the guest name and a running sign-in to the callers. Boards, rankings and
// ghosts stay, as does the throttle's memory.
void Online::drop_identity() {
    client.reset();
    me.reset();
    group.reset();
    away.clear();
    friends.clear();
    // A rated race belongs to the identity that ran it; the next one must not report it as its own.
    report.reset();
    dev_identity = false;
}

void Online::play_as_guest(std::string name) {
    drop_identity();
    sign_in.reset();
    guest_name = std::move(name);
    status = OnlineStatus::Connecting;
}

void Online::start_login() {
    // A guest's connection and group end before the browser login begins; a player who is no guest
    // keeps theirs here.
    if (std::exchange(guest_name, std::nullopt)) drop_identity();
    auto login = start_browser_login(service_base());
    if (!login) {
        notify(login_failure_text(login.error()));
        return;
    }
    sign_in = std::move(*login);
    status = OnlineStatus::LoggingIn;
}

void Online::log_out() {
    // Taken before `drop_identity`, which also clears `dev_identity`: the check below needs both
    // as they were.
    const bool guest = std::exchange(guest_name, std::nullopt).has_value();
    // A guest, or a developer's made-up identity, never used the stored sign-in, which may be someone else's.
    if (!guest && !dev_identity) {
        forget_stored_account();
        kept_battletag.reset();
    }
    drop_identity();
    status = OnlineStatus::LoggedOut;
}

} // namespace halvoria::online
