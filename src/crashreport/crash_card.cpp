/*
 * Offers the report of an earlier crash on the title screen and uploads it if the player agrees. A
 * startup system reads the report into the CrashReport resource; after that one system per frame
 * takes the card's actions, polls the running upload, counts down the thanks and rebuilds the
 * card, in that order, so that the card follows the state reached in the same frame. The upload
 * runs on its own thread, which gets a copy of the text and answers through a channel, so the
 * resource is touched by the app's systems alone. Separate development switches crash the game on
 * purpose.
 */
#include "crashreport/crash_card.hpp"

#include "base/build_info.hpp"
#include "base/i18n.hpp"
#include "base/menu_state.hpp"
#include "base/phase.hpp"
#include "crashreport/crash_report_file.hpp"
#include "ui/kit.hpp"
#include "ui/top_cards.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/fatal.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/records/json.hpp"
#include "veldra-base/text.hpp"
#include "veldra-base/thread.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-net/http.hpp"

#include <fmt/format.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <limits>
#include <thread>

namespace halvoria::crashreport {
namespace {

constexpr Logger logger{"halvoria::crashreport"};

/// Seconds that the thanks stay on the title screen.
constexpr float thanks_seconds = 5.0f;
constexpr auto upload_time_limit = std::chrono::seconds(20);
constexpr std::string_view sample_report = "HALVORIA_DEV_CRASH: ein ausgedachter Absturz zum Ansehen.";
constexpr std::string_view dev_panic_text = "HALVORIA_DEV_PANIC: ein Testabsturz";

/// What the feedback endpoint takes.
struct CrashUpload {
    std::string build;
    std::string edition = "vavo";
    std::string game = "halvor";
    std::string kind = "crash";
    std::string text;
    std::string version = "1.0.0";
    std::string website;

    // The fields stand in alphabetical order because the body promises its keys in that order. A
    // test compares the whole body as text, so a new or moved field shows up there.
    static Record<CrashUpload> record() {
        using Self = CrashUpload;
        return {"CrashUpload",
                {field<&Self::build>("build"), field<&Self::edition>("edition"), field<&Self::game>("game"),
                 field<&Self::kind>("kind"), field<&Self::text>("text"), field<&Self::version>("version"),
                 field<&Self::website>("website")}};
    }
};

// Both members are translation keys, not display text. They view string literals, so a CardText
// can be returned and kept freely.
struct CardText {
    std::string_view head;
    std::string_view text;
};

CardText card_text(CrashState state) {
    switch (state) {
    case CrashState::Asking: return {"crash-asking-head", "crash-asking-text"};
    case CrashState::Sending: return {"crash-sending-head", "crash-sending-text"};
    case CrashState::Sent: return {"crash-sent-head", "crash-sent-text"};
    // Failed leaves the switch for the return below, which gives the function a result on every
    // path.
    case CrashState::Failed: break;
    }
    return {"crash-failed-head", "crash-failed-text"};
}

TextStyle shadowed(TextStyle style) {
    style.shadow = TextShadow{.offset = {1.5f, 1.5f}, .color = palette::text_shadow};
    return style;
}

void spawn_card(UiBuilder parent, CrashState state) {
    const UiBuilder column = parent.column(card({.width = top_cards_width, .gap = 8, .padding = {12, 16}}));
    // The marker goes on the root, since show_card finds the card by it and despawns that entity
    // to remove it.
    column.with(CrashCard{});
    caption(column, translate("crash-label"));
    const CardText text = card_text(state);
    column.text(translate(text.head), shadowed(display_text(20, palette::off_white)));
    column.text(translate(text.text), shadowed(body_text(14, palette::key_text)));
    // Only a question and a failure leave the player a choice; the cards for Sending and Sent end
    // here without buttons.
    if (state != CrashState::Asking && state != CrashState::Failed) return;
    const UiBuilder row = column.row({.gap = 10, .margin = edge::top(4)});
    const std::string_view send = state == CrashState::Asking ? "crash-send" : "crash-retry";
    button(row, translate(send), Action::CrashSend,
           {.primary = true, .width = state == CrashState::Asking ? 170 : 150, .height = 52, .font_size = 18})
        .with(Primary{});
    button(row, translate("crash-skip"), Action::CrashSkip, {.width = 150, .height = 40, .font_size = 14});
}

// A readable report file outranks the development sample. A file of nothing but white space ends
// the load at once: no card, no sample, and the file stays where it is.
void load_crash_report(CrashReport& report) {
    std::optional<std::string> text;
    if (auto read = read_text_file(report.file)) {
        if (trim(*read).empty()) return;
        text = std::move(*read);
    } else if (env_is_set("HALVORIA_DEV_CRASH")) {
        text = std::string(sample_report);
    } else {
        return;
    }
    // Logged before the move below, which would leave no reliable size to read.
    logger.info("crash report: the last run crashed, asking whether to send it ({} chars)", text->size());
    report.text = std::move(text);
    report.state = CrashState::Asking;
}

/// The last of the card's actions in the queue, which decides; the others are dropped with it.
std::optional<Action::Kind> take_card_actions(UiActions& actions) {
    std::optional<Action::Kind> last;
    std::erase_if(actions.list, [&](const Action& action) {
        if (action.kind != Action::CrashSend && action.kind != Action::CrashSkip) return false;
        last = action.kind;
        return true;
    });
    return last;
}

// Needs report.text to be set, which crash_card checks first. The thread is detached, so it shares
// ownership of the channel and can still send its answer after the resource has gone; the text is
// copied because the original is kept for a retry.
void start_upload(CrashReport& report) {
    auto result = std::make_shared<Channel<bool>>();
    report.result = result;
    report.state = CrashState::Sending;
    try {
        start_thread("crash-upload", [result, text = *report.text] { result->send(send_crash_report(text)); }).detach();
    } catch (const std::system_error& error) {
        logger.warn("crash report: not sent ({})", error.what());
        // A thread that can't start answers like a failed upload. take_upload_result runs later in
        // the same frame and turns this into Failed, so the player gets the retry button.
        result->send(false);
    }
}

void take_upload_result(CrashReport& report) {
    // Null while no upload is running, since the channel is dropped as soon as its answer has been
    // taken.
    if (!report.result) return;
    const std::optional<bool> arrived = report.result->try_receive();
    if (!arrived) return;
    report.result.reset();
    if (!*arrived) {
        report.state = CrashState::Failed;
        return;
    }
    logger.info("crash report: sent");
    // The file is moved only after a confirmed upload. After a failure it stays, for the retry or
    // for the next start to offer again.
    rotate_crash_report(report.file);
    report.state = CrashState::Sent;
    report.sent_timer = thanks_seconds;
}

// Compares what should be on screen with what was last built and rebuilds the whole card on a
// difference. Outside the title screen nothing is wanted, but report.state stays, so the card
// returns with the title.
void show_card(CrashReport& report, const State<Phase>& phase, Query<Entity, With<TopCards>> containers,
               Query<Entity, With<CrashCard>> cards, Commands commands) {
    const std::optional<CrashState> wanted = phase == Phase::Title ? report.state : std::nullopt;
    const std::uint32_t language = language_changes();
    if (!wanted && !report.built) return;
    // The check for an empty query catches a card that went away by other means, such as with its
    // container, while report.built still names it.
    if (wanted == report.built && language == report.built_language && !cards.empty()) return;
    for (auto [card] : cards)
        commands.despawn(card);
    const auto container = containers.first();
    if (!wanted || !container) {
        // Forgetting the built state makes a later frame try again, once a container is there or a
        // card is wanted.
        report.built.reset();
        report.built_language = 0;
        return;
    }
    spawn_card(UiBuilder(commands, *container), *wanted);
    report.built = wanted;
    report.built_language = language;
}

void crash_card(Mut<UiActions> actions, const GameClock& clock, const State<Phase>& phase, CrashReport& report,
                Query<Entity, With<TopCards>> containers, Query<Entity, With<CrashCard>> cards, Commands commands) {
    std::optional<Action::Kind> choice;
    if (std::ranges::any_of(actions->list, [](const Action& action) {
            return action.kind == Action::CrashSend || action.kind == Action::CrashSkip;
        }))
        choice = take_card_actions(actions.edit());
    // Replaces even a decline from the same frame. It acts only while Asking, so it starts one
    // upload and does not repeat a failed one by itself.
    if (report.state == CrashState::Asking && env_is_set("HALVORIA_DEV_CRASH_SEND")) choice = Action::CrashSend;

    if (choice == Action::CrashSkip) {
        rotate_crash_report(report.file);
        report.state.reset();
    } else if (choice == Action::CrashSend && report.text &&
               (report.state == CrashState::Asking || report.state == CrashState::Failed)) {
        start_upload(report);
    }
    take_upload_result(report);
    if (report.state == CrashState::Sent) {
        report.sent_timer -= clock.delta();
        if (report.sent_timer <= 0.0f) report.state.reset();
    }
    show_card(report, phase, containers, cards, commands);
}

/// Writes through a null pointer; the volatile write is one that the compiler may not leave out.
[[gnu::noinline]] void write_through_null() {
    // The pointer itself is volatile too, so the compiler has to read it and can't build on
    // knowing that it is null.
    volatile int* volatile target = nullptr;
    *target = 1;
}

/// Recurses until the stack runs out; the frame's array and the use after the call keep each level on the stack.
[[gnu::noinline]] std::uint64_t overflow_stack(std::uint64_t depth) {
    // Gives the recursion a formal end. At 512 bytes or more a level, a stack of 8 MiB is gone
    // after at most 16,384 levels, long before this value.
    if (depth == std::numeric_limits<std::uint64_t>::max()) return 0;
    std::array<volatile std::uint8_t, 512> frame{};
    frame[depth % frame.size()] = static_cast<std::uint8_t>(depth);
    return overflow_stack(depth + 1) + frame[0];
}

/// The faults that end a game without the game's own check: each must leave a report as a failed check does.
void crash_on_purpose(std::string_view kind) {
    constexpr std::string_view worker_prefix = "worker-";
    // "worker-overflow" gives the fault "overflow" on a second thread, and "overflow" the same
    // fault on the calling one. A name that matches neither fault, the empty one included, ends in
    // fatal().
    const bool on_worker = kind.starts_with(worker_prefix);
    const std::string_view fault = on_worker ? kind.substr(worker_prefix.size()) : kind;
    const auto crash = [fault] {
        if (fault == "null-write") write_through_null();
        if (fault == "overflow") (void)overflow_stack(0);
        fatal(dev_panic_text);
    };
    if (on_worker) {
        // The join keeps the caller from going on while the worker crashes, and keeps alive the
        // text that `fault` views.
        start_thread("dev-crash", crash).join();
    } else {
        crash();
    }
}

void dev_panic(const GameClock& clock) {
    const auto after = env_number<double>("HALVORIA_DEV_PANIC");
    if (after && static_cast<double>(clock.elapsed()) > *after)
        crash_on_purpose(env_text("HALVORIA_DEV_PANIC_KIND").value_or(""));
}

} // namespace

// Only the build and the text vary; the other fields keep the defaults of CrashUpload.
std::string crash_upload_body(std::string_view report) {
    return to_json(CrashUpload{.build = std::string(build_id), .text = std::string(report)});
}

std::string feedback_address() {
    // An override that is not valid UTF-8 is ignored in favour of the built-in address.
    if (auto address = env_text("HALVORIA_FEEDBACK_API"); address && is_utf8(*address)) return *address;
    return fmt::format("https://{}/api/feedback", service_domain);
}

// Blocks until the answer or the time limit, which is why start_upload calls it on a thread of its
// own.
bool send_crash_report(const std::string& report) {
    const std::string body = crash_upload_body(report);
    const auto answer = net::http_request({.url = feedback_address(),
                                           .headers = {"Content-Type: application/json"},
                                           .body = Bytes(bytes_of(body).begin(), bytes_of(body).end()),
                                           .connect_timeout = upload_time_limit,
                                           .timeout = upload_time_limit});
    if (!answer) {
        logger.warn("crash report: not sent ({})", answer.error().text);
        return false;
    }
    // Any status from 200 to 299 counts as arrived, so a 204 without a body is a success, while a
    // 302 or a 500 is a failure.
    if (answer->status < 200 || answer->status > 299) {
        logger.warn("crash report: not sent (status {})", answer->status);
        return false;
    }
    return true;
}

void CrashReportPlugin::build(App& app) {
    // The resource takes its path from the plugin, so a test can point it at a folder of its own
    // before the startup system reads the file.
    app.insert_resource(CrashReport{.file = report});
    app.add(Startup, load_crash_report);
    // Before the menu's dispatcher, which takes every action that is left.
    app.add(Update, group(crash_card, dev_panic).before(menu::MenuSet::Input));
}

} // namespace halvoria::crashreport
