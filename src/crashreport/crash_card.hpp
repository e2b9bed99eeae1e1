#pragma once

#include "base/prelude.hpp"
#include "crashreport/crash_report_file.hpp"
#include "veldra-base/channel.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace veldra {
class App;
}

// The title screen's card that offers the last crash's report, and its upload.
namespace halvoria::crashreport {

enum class CrashState : std::uint8_t { Asking, Sending, Sent, Failed };

/// Component: the root of the card.
struct CrashCard {};

/// Resource.
struct CrashReport {
    /// Where the last crash left its report.
    Path file;
    /// The running upload's answer: whether the report arrived.
    std::shared_ptr<Channel<bool>> result{};
    /// The report on offer, kept after a failed upload for the retry.
    std::optional<std::string> text{};
    /// What the card on screen shows, and the language it was built in.
    std::optional<CrashState> built{};
    std::uint32_t built_language = 0;
    /// Seconds that the thanks stay.
    float sent_timer = 0.0f;
    /// No card at all when empty.
    std::optional<CrashState> state{};
};

/// The upload's body: compact JSON, keys in alphabetical order.
std::string crash_upload_body(std::string_view report);

/// The feedback endpoint; `HALVORIA_FEEDBACK_API` replaces it.
std::string feedback_address();

/// Sends the report once; whether it arrived. Blocks for at most 20 s.
bool send_crash_report(const std::string& report);

/// Offers the report that the last crash left, sends it when the player agrees, and moves it aside once it is sent
/// or declined. `HALVORIA_DEV_CRASH` offers a sample, `HALVORIA_DEV_CRASH_SEND` sends without asking and
/// `HALVORIA_DEV_PANIC` crashes the game after that many seconds.
struct CrashReportPlugin {
    Path report = crash_report_path();

    void build(App& app);
};

} // namespace halvoria::crashreport
