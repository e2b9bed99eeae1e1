#pragma once

#include "base/online.hpp"
#include "online/tests/play_service.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace halvoria::friends::testing {

/// An `Online` signed in as Ann, leader of a group of two, with a connection to a loopback play service that tells
/// what it was sent. Settings are saved into a folder of the test's own.
struct ConnectedOnline : ::testing::Test {
    ConnectedOnline() {
        online.client = online::connect_client(std::string(online::testing::play_url), "halvoria",
                                               online::auth::Dev{.name = "ann"}, online::testing::quick_timing);
        online.status = online::OnlineStatus::Online;
        online.me = online::Player{.id = 7, .name = "Ann#1234"};
        online.group = online::Group{
            .code = "K7M4QX",
            .leader = 7,
            .members = {{.player = {.id = 7, .name = "Ann#1234"}}, {.player = {.id = 8, .name = "Bo#5678"}}}};
        // Connected before the test goes on: a handle dropped while its connection is being made leaves its thread
        // in the handshake, which the end of the process may cut short.
        (void)sent(*online.client);
    }

    /// A client's thread closes its connection after the handle has gone. The process must not end under it.
    ~ConnectedOnline() override {
        online.client.reset();
        online::testing::eventually([&] {
            const std::scoped_lock lock(service.mutex);
            return service.closed == service.connections;
        });
    }

    /// All that went out through this client since the last call.
    std::vector<online::ToServer> sent(const online::ClientHandle& client) {
        std::vector<online::ToServer> requests = service.requests_until_mark(client);
        const std::scoped_lock lock(service.mutex);
        service.heard.clear();
        return requests;
    }

    std::vector<online::ToServer> sent() { return sent(*online.client); }

    TempFolder saves;
    ScopedEnv saves_folder{"HALVORIA_SAVES", path_text(saves.path())};
    ScopedEnv no_dev_bots{"HALVORIA_DEV_BOTS", std::nullopt};
    online::testing::PlayService service;
    online::Online online;
};

} // namespace halvoria::friends::testing
