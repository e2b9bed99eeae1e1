/*
 * Turns messages into JSON text and back, for the client's half and the server's half alike. Both
 * encoders end in `to_json` and both decoders in `from_json`, but only requests to the server are
 * sorted first.
 */
#include "veldra-online/codec.hpp"

#include "veldra-base/records/json.hpp"
#include "veldra-online/wire_tables.hpp"

namespace veldra::online {
namespace {

/// The free-form parts of a request go out with their keys in byte order, so that equal values give equal text.
void sort_free_form(ToServer& request) {
    // A kind without a branch here goes out unchanged, so a new request with free-form parts needs
    // its own branch.
    std::visit(
        [](auto& message) {
            using Message = std::remove_cvref_t<decltype(message)>;
            if constexpr (std::same_as<Message, to_server::SetMember>) {
                message.state.sort_members();
            } else if constexpr (std::same_as<Message, to_server::SetGroup>) {
                message.settings.sort_members();
            } else if constexpr (std::same_as<Message, to_server::Start>) {
                message.setup.sort_members();
            } else if constexpr (std::same_as<Message, to_server::Game>) {
                message.data.sort_members();
            } else if constexpr (std::same_as<Message, to_server::SetPublic>) {
                // A request without a listing has nothing to sort.
                if (message.listing) message.listing->info.sort_members();
            }
        },
        request);
}

} // namespace

std::string encode_to_server(ToServer request) {
    // The request came in by value, so sorting reorders this copy and leaves the caller's message
    // as it was.
    sort_free_form(request);
    return to_json(request);
}

std::expected<FromServer, std::string> decode_from_server(std::string_view frame) {
    return from_json<FromServer>(frame);
}

std::string encode_from_server(const FromServer& message) {
    return to_json(message);
}

std::expected<ToServer, std::string> decode_to_server(std::string_view frame) {
    return from_json<ToServer>(frame);
}

} // namespace veldra::online
