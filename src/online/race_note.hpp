#pragma once

#include "base/net_race.hpp"
#include "veldra-base/files.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A small file in which a game of a group race keeps where its climbers are, so that it can put them back there when
// it has been restarted and nobody else remembers.
namespace halvoria::online {

struct RaceNote {
    /// The go time of the race, on the server's clock.
    double at = 0.0;
    std::vector<ClimberNote> climbers{};
};

/// Resource: where the notes are kept, in the per-user cache unless a test says otherwise.
struct RaceNotes {
    Path folder = default_folder();

    static Path default_folder();
    /// One per player.
    [[nodiscard]] Path of(PlayerId me) const;
};

/// Compact JSON: {"at":1767.5,"climbers":[[[0.0,12.0,1.0,-1.0,3.5],"Ann"]]}.
std::string write_race_note(const RaceNote& note);

/// None for anything but a whole note; its numbers are saturated into their fields.
std::optional<RaceNote> read_race_note(std::string_view text);

/// The climbers that the note of player `me` keeps for the race that went at `at`; none without such a note.
std::optional<std::vector<ClimberNote>> noted_climbers(const RaceNotes& notes, PlayerId me, double at);

} // namespace halvoria::online
