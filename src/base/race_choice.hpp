#pragma once

#include "base/built_from.hpp"
#include "base/mode.hpp"
#include "base/own_track.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace halvoria {

inline constexpr std::size_t hero_count = 29;
/// Basic, movement, attack and rescue, in this order.
inline constexpr std::size_t slot_count = 4;

/// Resource: the race that Start begins. Start-up makes it from the profile, and the menu edits it.
struct RaceChoice {
    std::optional<course::OwnTrack> own_course{};
    /// Index into the hero table.
    std::size_t hero = 0;
    /// For each slot, an index into the list of abilities.
    std::array<std::size_t, slot_count> loadout{};
    Mode mode = Mode::Wettkampf;
    course::SiteId site = course::SiteId::Fennhalde;

    /// The course of this race in a running week number.
    course::BuiltFrom course_in(std::uint64_t week) const;

    bool operator==(const RaceChoice&) const = default;
};

} // namespace halvoria
