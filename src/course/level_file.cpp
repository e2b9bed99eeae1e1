/*
 * Reads and writes the TOML text of a level and refuses numbers outside fixed limits. The record()
 * methods tie each member to its key in the file. Reading parses the text first and then searches
 * the entries in order for a number out of range; level_from_text also demands enough pieces and
 * route points. Writing builds a Value tree, clears its minus zeros and only then turns it into
 * text.
 */
#include "course/level_file.hpp"

#include "veldra-base/records/toml.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include <fmt/format.h>

namespace halvoria::course {
namespace {

constexpr std::string_view header = "# Halvoria level: models by FileDataID, positions in WoW world coordinates.\n\n";

// Work grows with these numbers (collision cells under a piece, strides of a walk), so absurd ones would hang the game.
/// A map reaches 17,067 yards from its centre.
constexpr float farthest_coordinate = 50'000.0f;
/// The editor makes 0.1 to 8.
constexpr float smallest_scale = 0.001f;
constexpr float largest_scale = 100.0f;
constexpr float largest_trap_size = 10'000.0f;
/// For degrees, seconds and cycles.
constexpr float largest_measure = 1'000'000.0f;

/// False for a value that is not a number, too.
bool within(float value, float limit) {
    // The test has to ask for `<=`: comparisons with NaN are false, so `!(abs > limit)` would let
    // it pass. Infinity fails as well.
    return std::abs(value) <= limit;
}

bool on_map(std::span<const float> point) {
    return std::ranges::all_of(point, [](float coordinate) { return within(coordinate, farthest_coordinate); });
}

// Zero and negative scales fail the lower bound, and NaN fails both bounds. The section number is
// not looked at.
bool is_sound(const PieceFile& piece) {
    return on_map(piece.position) && within(piece.yaw, largest_measure) && piece.scale >= smallest_scale &&
           piece.scale <= largest_scale;
}

// The piece index is not checked here, since that needs the list of pieces; `valid_route_nodes`
// drops a node whose piece does not exist.
bool is_sound(const NodeFile& node) {
    return on_map(node.at) && on_map(node.takeoff);
}

// Limits magnitude only: a period of 0 or -5 passes here and is raised to 1 when the level becomes
// a course.
bool is_sound(const TrapFile& trap) {
    return on_map(trap.at) && within(trap.across, largest_measure) && within(trap.period, largest_measure) &&
           within(trap.phase, largest_measure) && within(trap.span, largest_trap_size) &&
           within(trap.length, largest_trap_size) && within(trap.reach, largest_trap_size);
}

// Stops at the first bad entry and names it by its index from 0, so a third piece with scale 0
// gives `pieces.2`. The `is_sound` overloads must stand above this template, because lookup by
// argument type does not search the unnamed namespace they are in.
template <class Entry>
std::optional<std::string> first_unsound(const std::vector<Entry>& entries, std::string_view key) {
    const auto found = std::ranges::find_if_not(entries, [](const Entry& entry) { return is_sound(entry); });
    if (found == entries.end()) return std::nullopt;
    return fmt::format("{}.{}", key, found - entries.begin());
}

/// The path of the first entry with a number that no real level has.
std::optional<std::string> first_unsound(const LevelFile& level) {
    if (!within(level.water_level, farthest_coordinate)) return "water_level";
    if (!on_map(level.axis)) return "axis";
    if (auto place = first_unsound(level.pieces, "pieces")) return place;
    if (auto place = first_unsound(level.route, "route")) return place;
    return first_unsound(level.traps, "traps");
}

/// A coordinate of zero turns into minus zero in the file's axes; the file writes it as the zero that it is.
void unsign_zeros(Value& value) {
    // Minus zero compares equal to 0.0, so this matches zeros of either sign and puts a plain zero
    // in their place.
    if (value.kind() == Value::Kind::Float && value.as_f64() == 0.0) value = Value(0.0f);
    if (Value::Array* elements = value.as_array()) {
        for (Value& element : *elements)
            unsign_zeros(element);
    }
    if (Value::Object* members = value.as_object()) {
        for (auto& [name, member] : *members)
            unsign_zeros(member);
    }
}

} // namespace

// The strings are the keys in the file. Renaming one would no longer match levels saved before,
// while the C++ member can be renamed freely.
Record<PieceFile> PieceFile::record() {
    return {"PieceFile",
            {
                field<&PieceFile::fdid>("fdid"),
                field<&PieceFile::position>("position"),
                field<&PieceFile::yaw>("yaw"),
                field<&PieceFile::scale>("scale"),
                field<&PieceFile::section>("section"),
                field<&PieceFile::collision>("collision").defaulted(),
            }};
}

Record<NodeFile> NodeFile::record() {
    return {"NodeFile",
            {
                field<&NodeFile::piece>("piece"),
                field<&NodeFile::at>("at"),
                field<&NodeFile::takeoff>("takeoff"),
                field<&NodeFile::walk>("walk").defaulted(),
                field<&NodeFile::section>("section"),
            }};
}

Record<TrapFile> TrapFile::record() {
    return {"TrapFile",
            {
                field<&TrapFile::kind>("kind"),
                field<&TrapFile::node>("node"),
                field<&TrapFile::at>("at"),
                field<&TrapFile::across>("across"),
                field<&TrapFile::period>("period"),
                field<&TrapFile::phase>("phase"),
                field<&TrapFile::span>("span").defaulted(),
                field<&TrapFile::length>("length").defaulted(),
                field<&TrapFile::reach>("reach").defaulted(),
            }};
}

Record<LevelFile> LevelFile::record() {
    return {"LevelFile",
            {
                field<&LevelFile::name>("name"),
                field<&LevelFile::map>("map"),
                field<&LevelFile::site>("site"),
                field<&LevelFile::water_level>("water_level"),
                field<&LevelFile::axis>("axis"),
                field<&LevelFile::sections>("sections"),
                field<&LevelFile::pieces>("pieces"),
                field<&LevelFile::route>("route"),
                field<&LevelFile::traps>("traps").defaulted(),
            }};
}

std::expected<LevelFile, std::string> parse_level_file(std::string_view text) {
    auto level = from_toml<LevelFile>(text);
    if (!level) return level;
    if (const auto place = first_unsound(*level))
        return std::unexpected(fmt::format("number out of range in `{}`", *place));
    return level;
}

std::optional<LevelFile> level_from_text(std::string_view text) {
    auto level = parse_level_file(text);
    // Counts the route points as stored. Conversion can still drop some for a missing piece, so
    // `course_from_level` may return nothing for a level that passes here.
    if (!level || level->pieces.empty() || level->route.size() < 2) return std::nullopt;
    return std::move(*level);
}

std::string level_to_text(const LevelFile& level) {
    return std::string(header) + level_to_toml(level);
}

std::string level_to_toml(const LevelFile& level) {
    Value document = to_value(level);
    unsign_zeros(document);
    // The reason for a failed write is not passed on; callers get a string either way.
    return write_toml(document).value_or("");
}

} // namespace halvoria::course
