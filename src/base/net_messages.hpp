#pragma once

#include "base/prelude.hpp"
#include "veldra-online/records.hpp"

namespace halvoria::online {

// The wire's records and messages are this feature's vocabulary: `online::Player`, `online::to_server::Kick`.
using namespace veldra::online;

/// Message: race data from another member of the group, exactly as received.
struct NetMessage {
    Value data{};
    PlayerId from = 0;
};

/// Message: the group's race starts.
struct NetStart {
    /// As the leader sent it.
    Value setup{};
    /// The go time, to be compared with `Online::server_time`.
    double at = 0.0;
};

} // namespace halvoria::online
