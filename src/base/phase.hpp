#pragma once

#include "base/prelude.hpp"
#include "veldra-base/enum_names.hpp"
#include "veldra-engine/app/state.hpp"

#include <array>
#include <cstdint>

namespace halvoria {

/// The one state of the application. It starts in `Loading`.
enum class Phase : std::uint8_t { Loading, Title, Countdown, Racing, Results, Editor };

constexpr auto enum_names(Phase) {
    return std::to_array<EnumName<Phase>>({
        {Phase::Loading, "Loading"},
        {Phase::Title, "Title"},
        {Phase::Countdown, "Countdown"},
        {Phase::Racing, "Racing"},
        {Phase::Results, "Results"},
        {Phase::Editor, "Editor"},
    });
}

/// Run condition: holds until a race or the editor begins.
inline Condition menu_phases() {
    return in_state(Phase::Loading, Phase::Title);
}

} // namespace halvoria
