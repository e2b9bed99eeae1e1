/*
 * Plays the button presses of a script from the environment as messages of a spawned gamepad.
 * `play_dev_pad` connects the pad on its first run, later starts the script clock, and then parses
 * the script anew in each frame, because times bound to a phase depend on the phase being played.
 * Its place in the script is only an index into the parsed events, so parsing has to give the same
 * events in the same order in every phase.
 */
#include "ui/pad/dev_pad.hpp"

#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"

#include <array>
#include <limits>

namespace halvoria {
namespace {

constexpr Logger logger{"halvoria::pad"};

constexpr std::uint16_t sony_vendor_id = 0x054C;

using enum GamepadButton;

constexpr auto script_words = std::to_array<std::pair<std::string_view, GamepadButton>>({
    {"a", South},
    {"b", East},
    {"x", West},
    {"y", North},
    {"lb", LeftShoulder},
    {"rb", RightShoulder},
    {"up", DPadUp},
    {"down", DPadDown},
    {"left", DPadLeft},
    {"right", DPadRight},
    {"start", Start},
});

std::optional<GamepadButton> button_of_word(std::string_view word) {
    for (const auto& [name, button] : script_words) {
        if (name == word) return button;
    }
    return std::nullopt;
}

// With "Title@2" and a phase that began 3 seconds into the script, the result is 5 while Title is
// current.
std::optional<float> event_time(std::string_view time, Phase current, float phase_start) {
    const auto phase_time = split_once(time, '@');
    if (!phase_time) return parse_number<float>(time);
    const auto phase = enum_from_name<Phase>(phase_time->first);
    const auto seconds = parse_number<float>(phase_time->second);
    if (!phase || !seconds) return std::nullopt;
    // An event of another phase gets a time that is never reached instead of being dropped.
    // Dropping it would shift the later events against `next_event`.
    return *phase == current ? *seconds + phase_start : std::numeric_limits<float>::max();
}

void send_button(const MessageWriter<GamepadInput>& input, Entity pad, GamepadButton button, bool pressed) {
    input.send({.gamepad = pad, .change = GamepadInput::Button{.button = button, .pressed = pressed}});
}

} // namespace

std::vector<PadScriptEvent> parse_pad_script(std::string_view script, Phase current, float phase_start) {
    std::vector<PadScriptEvent> events;
    for (const std::string_view piece : split(script, ';')) {
        const auto parts = split_once(trim(piece), ':');
        // Also passes over the leading "sony", which has no colon and serves only as a mark for
        // the vendor.
        if (!parts) continue;
        const auto time = event_time(parts->first, current, phase_start);
        const auto button = button_of_word(parts->second);
        if (time && button) events.push_back({*time, *button});
    }
    return events;
}

std::string_view dev_pad_button_name(GamepadButton button) {
    switch (button) {
    case South: return "South";
    case East: return "East";
    case North: return "North";
    case West: return "West";
    // The bumpers have always been logged by these names.
    case LeftShoulder: return "LeftTrigger";
    case RightShoulder: return "RightTrigger";
    case Start: return "Start";
    case DPadUp: return "DPadUp";
    case DPadDown: return "DPadDown";
    case DPadLeft: return "DPadLeft";
    case DPadRight: return "DPadRight";
    default: return "Other";
    }
}

void play_dev_pad(const RealClock& clock, const State<Phase>& phase, MessageWriter<GamepadInput> input,
                  Commands commands, Local<DevPad> pad) {
    const auto script = env_text("HALVORIA_DEV_PAD");
    if (!script || !is_utf8(*script)) return;
    const float now = clock.elapsed();
    if (!pad->virtual_pad) {
        pad->virtual_pad = commands.spawn().id();
        const bool sony = script->starts_with("sony");
        input.send({.gamepad = *pad->virtual_pad,
                    .change = GamepadInput::Connected{
                        .name = "dev pad", .vendor_id = sony ? std::optional(sony_vendor_id) : std::nullopt}});
        // Leaves the frame to the connection, so that no press is sent before a later one.
        return;
    }
    if (!pad->started) {
        // The clock waits for loading to end, unless the script itself has presses for that phase.
        if (phase == Phase::Loading && !script->contains("Loading@")) return;
        pad->started = now;
    }
    const float elapsed = now - *pad->started;
    // On the first frame of the script no phase is stored, so a phase entered earlier counts from
    // the script's start.
    if (pad->last_phase != phase.get()) {
        pad->last_phase = phase.get();
        pad->phase_since = now;
    }

    const auto events = parse_pad_script(*script, phase.get(), pad->phase_since - *pad->started);
    // Presses go out strictly in script order: one that is not yet due holds back all behind it,
    // even if their times have passed. Several may go out in one frame.
    for (; pad->next_event < events.size() && elapsed >= events[pad->next_event].time; ++pad->next_event) {
        const GamepadButton button = events[pad->next_event].button;
        send_button(input, *pad->virtual_pad, button, true);
        logger.info("dev pad: {}", dev_pad_button_name(button));
        // Counted from this frame, not from the scripted time, so a press that comes late is still
        // held for its full length.
        pad->releases.emplace_back(button, elapsed + dev_pad_press_time);
    }
    // Sends the release from within the predicate, which `std::erase_if` calls once per element.
    std::erase_if(pad->releases, [&](const std::pair<GamepadButton, float>& release) {
        if (release.second > elapsed) return false;
        send_button(input, *pad->virtual_pad, release.first, false);
        return true;
    });
}

} // namespace halvoria
