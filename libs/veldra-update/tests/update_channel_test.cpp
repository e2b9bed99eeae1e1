/*
 * Tests which channel addresses accepted_channel takes and in what form, and that an update check
 * with stamp zero stays idle.
 */
#include <gtest/gtest.h>

#include "veldra-update/update_check.hpp"

namespace veldra::update {
namespace {

TEST(UpdateChannel, OnlyHttpsOrThisMachineWithAPort) {
    const struct {
        std::string_view url;
        std::optional<std::string_view> used;
    } cases[] = {
        {"https://halvoria.invalid/vavo-5b2e7a0d41f3//", "https://halvoria.invalid/vavo-5b2e7a0d41f3"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
        {"http://localhost:8080/c", "http://localhost:8080/c"},
        {"http://127.0.0.1/", std::nullopt},
        {"http://localhost.example.com/", std::nullopt},
        {"http://example.com:8080/", std::nullopt},
        {"https://host/c?x=1", std::nullopt},
        {"https://host/c#top", std::nullopt},
        {"https://user@host/c", std::nullopt},
        {"ftp://host/c", std::nullopt},
    };
    // Accepted addresses lose their trailing slashes. Plain http needs this machine as host and a
    // port; a query, a fragment, a user name or another scheme is refused.
    for (const auto& [url, used] : cases) {
        const auto accepted = accepted_channel(url);
        EXPECT_EQ(accepted ? std::optional<std::string_view>(*accepted) : std::nullopt, used) << url;
    }
}

TEST(UpdateChannel, StampZeroStartsNoCheck) {
    // The address is acceptable, so the zero stamp alone must keep the status idle.
    const UpdateCheck check = UpdateCheck::spawn({.app = "halvoria-beta", .url = "https://host/", .build = 0});
    EXPECT_TRUE(std::holds_alternative<StatusIdle>(check.status()));
}

} // namespace
} // namespace veldra::update
