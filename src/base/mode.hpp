#pragma once

#include "base/prelude.hpp"
#include "veldra-base/enum_names.hpp"

#include <array>
#include <cstdint>

namespace halvoria {

/// The kinds of race: a rated competition, an endless climb, alone against the clock, and the weekly tower.
enum class Mode : std::uint8_t { Wettkampf, Endlos, Solo, Wochenturm };

inline constexpr std::array all_modes{Mode::Wettkampf, Mode::Endlos, Mode::Solo, Mode::Wochenturm};

/// How files and messages spell a mode. Older ones call Endlos "Hardcore".
constexpr auto enum_names(Mode) {
    return std::to_array<EnumName<Mode>>({
        {Mode::Wettkampf, "Wettkampf"},
        {Mode::Endlos, "Endlos"},
        {Mode::Endlos, "Hardcore"},
        {Mode::Solo, "Solo"},
        {Mode::Wochenturm, "Wochenturm"},
    });
}

/// The two towers bring their own course; the other modes run on any site or on a player's own course.
constexpr bool takes_any_course(Mode mode) {
    return mode == Mode::Wettkampf || mode == Mode::Solo;
}

} // namespace halvoria
