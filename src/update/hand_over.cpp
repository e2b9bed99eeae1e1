/*
 * Asks the updater at start what became of the last update and turns its answer into the game's
 * own hand-over value. It also supplies the channel address and the release key that updating
 * needs.
 */
#include "base/build_info.hpp"
#include "update/update.hpp"
#include "veldra-base/bytes.hpp"
#include "veldra-base/os/process.hpp"

#include <fmt/format.h>

namespace halvoria::update {
namespace {

/// Below the web host: the channel of this edition.
constexpr std::string_view channel_path = "vavo-5b2e7a0d41f3/";

// Any outcome other than these two becomes `Nothing`, the default kind. Notes are carried for a
// fresh release only.
UpdateHandover handover_of(const veldra::update::StartCheck& check) {
    if (const auto* fresh = std::get_if<veldra::update::StartFresh>(&check))
        return {UpdateHandover::Kind::Fresh, fresh->version, fresh->notes};
    if (const auto* back = std::get_if<veldra::update::StartCameBack>(&check))
        return {UpdateHandover::Kind::CameBack, back->version, {}};
    return {};
}

} // namespace

const std::optional<Path>& own_program() {
    // Asked once: a path read later could already name the release that a background check placed.
    static const std::optional<Path> program = os::program_path();
    return program;
}

std::optional<UpdateHandover> hand_over_update() {
    const auto& program = own_program();
    // Without a program path there is nothing to hand over, yet the game goes on: an empty
    // hand-over, not nullopt, which would end it.
    if (!program) return UpdateHandover{};
    const veldra::update::StartCheck check = veldra::update::Updater(*program).start_check(build_stamp);
    if (std::holds_alternative<veldra::update::StartSwitchedBack>(check)) return std::nullopt;
    return handover_of(check);
}

std::string web_base() {
    return fmt::format("https://{}/", service_domain);
}

std::string default_channel() {
    return web_base() + std::string(channel_path);
}

std::optional<Ed25519Key> update_key() {
    // 32 bytes, so 64 hexadecimal digits.
    return array_from_hex<32>(update_key_hex);
}

} // namespace halvoria::update
