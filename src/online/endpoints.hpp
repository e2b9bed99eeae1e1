#pragma once

#include <string>

// The addresses of the game's own server.
namespace halvoria::online {

/// The websocket of the play service. `HALVORIA_ONLINE` replaces it.
std::string play_endpoint();

/// The base address of sign-in and remote configuration. `HALVORIA_SERVER` replaces it.
std::string service_base();

} // namespace halvoria::online
