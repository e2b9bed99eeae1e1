#include "online/endpoints.hpp"

#include "base/build_info.hpp"
#include "base/prelude.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/text.hpp"

#include <fmt/format.h>

namespace halvoria::online {
namespace {

/// The variable's value when it is set and UTF-8, even an empty one.
std::optional<std::string> address_switch(std::string_view name) {
    auto value = env_text(name);
    if (value && !is_utf8(*value)) return std::nullopt;
    return value;
}

} // namespace

std::string play_endpoint() {
    if (auto address = address_switch("HALVORIA_ONLINE")) return std::move(*address);
    return fmt::format("wss://play.{}/ws", service_domain);
}

std::string service_base() {
    if (auto address = address_switch("HALVORIA_SERVER")) return std::move(*address);
    return fmt::format("https://{}", service_domain);
}

} // namespace halvoria::online
