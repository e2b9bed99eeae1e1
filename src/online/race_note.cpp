/*
 * Keeps a race's climbers as compact JSON, one file per player, and reads them back.
 * write_race_note and read_race_note mirror each other, so a change to the order of the five
 * numbers in one must be made in the other. Reading is all or nothing, from read_climber up to
 * noted_climbers, which gives the climbers out only when the note's stamp is that of the race
 * asked about.
 */
#include "online/race_note.hpp"

#include "base/folders.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/records/json.hpp"
#include "veldra-base/value_text.hpp"

#include <array>
#include <cmath>
#include <fmt/format.h>

namespace halvoria::online {
namespace {

// JSON has no form for infinity or NaN, so such a float is written as null and the text stays
// parseable.
std::string number_text(float value) {
    return std::isfinite(value) ? float_text_with_point(value) : "null";
}

// [[0.0,12.0,1.0,-1.0,3.5],"Ann"] gives index 0, best 12, falls 1, finish -1 and height 3.5. A
// missing or extra element fails the entry.
std::optional<ClimberNote> read_climber(const Value& entry) {
    const Value::Array* parts = entry.as_array();
    if (!parts || parts->size() != 2) return std::nullopt;
    const Value::Array* numbers = (*parts)[0].as_array();
    const auto name = (*parts)[1].as_text();
    if (!numbers || numbers->size() != 5 || !name) return std::nullopt;
    std::array<float, 5> read{};
    for (std::size_t place = 0; place < read.size(); ++place) {
        const auto number = (*numbers)[place].as_f64();
        if (!number) return std::nullopt;
        read[place] = nearest_float(*number);
    }
    return ClimberNote{.index = saturate_cast<std::uint32_t>(read[0]),
                       .best = saturate_cast<std::uint64_t>(read[1]),
                       .falls = saturate_cast<std::uint32_t>(read[2]),
                       .finish = read[3],
                       .height = read[4],
                       .name = std::string(*name)};
}

} // namespace

Path RaceNotes::default_folder() {
    return data_folder() / "cache" / "halvoria";
}

Path RaceNotes::of(PlayerId me) const {
    return folder / fmt::format("online-race-{}.json", me);
}

// The stamp goes out as a double, past number_text, because noted_climbers compares it without a
// tolerance. The counts pass through float, which holds whole numbers exactly up to 16,777,216.
std::string write_race_note(const RaceNote& note) {
    std::string text = R"({"at":)" + write_json(Value(note.at)) + R"(,"climbers":[)";
    for (std::size_t place = 0; place < note.climbers.size(); ++place) {
        const ClimberNote& climber = note.climbers[place];
        if (place > 0) text += ',';
        text +=
            fmt::format("[[{},{},{},{},{}],{}]", number_text(static_cast<float>(climber.index)),
                        number_text(static_cast<float>(climber.best)), number_text(static_cast<float>(climber.falls)),
                        number_text(climber.finish), number_text(climber.height), write_json(Value(climber.name)));
    }
    return text + "]}";
}

std::optional<RaceNote> read_race_note(std::string_view text) {
    const auto document = parse_json(text);
    if (!document) return std::nullopt;
    const Value* at = nullptr;
    const Value* climbers = nullptr;
    // Besides the object, the bare pair [at, climbers] is accepted. Another shape leaves both
    // pointers null and ends at the check below.
    if (document->as_object()) {
        at = document->find("at");
        climbers = document->find("climbers");
    } else if (const Value::Array* parts = document->as_array(); parts && parts->size() == 2) {
        at = &(*parts)[0];
        climbers = &(*parts)[1];
    }
    const auto stamp = at ? at->as_f64() : std::nullopt;
    const Value::Array* entries = climbers ? climbers->as_array() : nullptr;
    if (!stamp || !entries) return std::nullopt;
    RaceNote note{.at = *stamp};
    for (const Value& entry : *entries) {
        auto climber = read_climber(entry);
        if (!climber) return std::nullopt;
        note.climbers.push_back(std::move(*climber));
    }
    return note;
}

std::optional<std::vector<ClimberNote>> noted_climbers(const RaceNotes& notes, PlayerId me, double at) {
    const auto text = read_text_file(notes.of(me));
    if (!text) return std::nullopt;
    std::optional<RaceNote> note = read_race_note(*text);
    // A note of another race has a different stamp and counts as none, as does one without
    // climbers, so a caller that gets a list can rely on at least one entry.
    if (!note || note->at != at || note->climbers.empty()) return std::nullopt;
    return std::move(note->climbers);
}

} // namespace halvoria::online
