#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "standin/serve/play_service.hpp"
#include "standin/serve/sign_in.hpp"
#include "standin/serve/twitch_chat.hpp"
#include "standin/serve/web_host.hpp"

namespace standin {

/// Every service that the game talks to, on loopback ports of their own, with a certificate authority made for the
/// run: the play service, sign-in, Twitch chat, the game's web host and update channel, the patch service, the content
/// delivery network and the community files. Files come from a stand-in installation. Running from construction to
/// destruction; safe from any thread.
class Services {
public:
    explicit Services(const std::filesystem::path& installation, PlayTiming timing = {},
                      std::optional<veldra::Ed25519Key> release_key = {});
    ~Services();

    /// The variables that point a game at these services, in the order to print them.
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> environment() const;

    /// Carries out one line of the control language (see `control_help`); the failure says why not.
    std::expected<void, std::string> command(std::string_view line);

    PlayService& play();
    SignIn& sign_in();
    TwitchChatService& twitch();
    WebHost& web();

private:
    struct State;
    std::unique_ptr<State> state_;
};

/// What the control language knows, one command a line.
extern const std::string_view control_help;

} // namespace standin
