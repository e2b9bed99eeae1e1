// A gamepad played by a script, for watching menu flows without a real one: HALVORIA_DEV_PAD="sony;0.5:down;
// Title@2:a" connects a pad that reads as a PlayStation one, presses down half a second after the script starts,
// and A two seconds after the title is shown.
#pragma once

#include "base/phase.hpp"
#include "base/prelude.hpp"
#include "veldra-engine/ecs/commands.hpp"
#include "veldra-engine/ecs/message.hpp"
#include "veldra-engine/ecs/system.hpp"
#include "veldra-engine/input/gamepad.hpp"
#include "veldra-engine/time/clocks.hpp"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace halvoria {

/// Real seconds that a scripted press is held.
inline constexpr float dev_pad_press_time = 0.1f;

struct PadScriptEvent {
    /// Real seconds after the script started; the largest float for a phase that is not current.
    float time = 0.0f;
    GamepadButton button = GamepadButton::South;

    bool operator==(const PadScriptEvent&) const = default;
};

/// The script's presses, in its order. A time "Title@2" counts from the moment the phase was entered, which is
/// `phase_start` seconds after the script started, and only while it is the current phase. Malformed pieces are left
/// out.
std::vector<PadScriptEvent> parse_pad_script(std::string_view script, Phase current, float phase_start);

/// The name of a scripted button in the log, as the engine's gamepads call it.
std::string_view dev_pad_button_name(GamepadButton button);

struct DevPad {
    std::optional<Entity> virtual_pad{};
    /// Real seconds.
    std::optional<float> started{};
    std::size_t next_event = 0;
    std::optional<Phase> last_phase{};
    float phase_since = 0.0f;
    /// Presses still held, with the elapsed script time at which they end.
    std::vector<std::pair<GamepadButton, float>> releases{};
};

/// System, in `PreUpdate` before the input, so that its presses count in the same frame.
void play_dev_pad(const RealClock& clock, const State<Phase>& phase, MessageWriter<GamepadInput> input,
                  Commands commands, Local<DevPad> pad);

} // namespace halvoria
