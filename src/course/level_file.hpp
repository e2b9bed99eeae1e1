#pragma once

#include "base/site_id.hpp"
#include "course/trap.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldra {
template <class Owner>
struct Record;
} // namespace veldra

// The stored form of a course: TOML, in World of Warcraft coordinates (z up), with angles in degrees.
// level_conversion.hpp turns it into a course and back.
namespace halvoria::course {

using FilePoint = std::array<float, 3>;

struct PieceFile {
    std::uint32_t fdid = 0;
    FilePoint position{};
    float yaw = 0.0f;
    float scale = 1.0f;
    std::size_t section = 0;
    /// Kept for the file's sake: every piece collides by its mesh.
    std::string collision = "mesh";

    static Record<PieceFile> record();
    bool operator==(const PieceFile&) const = default;
};

struct NodeFile {
    std::size_t piece = 0;
    FilePoint at{};
    FilePoint takeoff{};
    bool walk = false;
    std::size_t section = 0;

    static Record<NodeFile> record();
    bool operator==(const NodeFile&) const = default;
};

struct TrapFile {
    TrapKind kind = TrapKind::Saw;
    std::size_t node = 0;
    FilePoint at{};
    float across = 0.0f;
    float period = 1.0f;
    float phase = 0.0f;
    float span = default_trap_size;
    float length = default_trap_size;
    /// 0 leaves a platform's travel to its kind.
    float reach = 0.0f;

    static Record<TrapFile> record();
    bool operator==(const TrapFile&) const = default;
};

struct LevelFile {
    std::string name;
    std::string map;
    /// When absent, `map` decides.
    std::optional<SiteId> site;
    float water_level = 0.0f;
    std::array<float, 2> axis{};
    std::vector<std::string> sections;
    std::vector<PieceFile> pieces;
    std::vector<NodeFile> route;
    std::vector<TrapFile> traps;

    static Record<LevelFile> record();
    bool operator==(const LevelFile&) const = default;
};

/// The level, or the reader's message. Levels come from strangers, so a number that is not finite, or far beyond
/// the map or what the editor can make, is an error too.
std::expected<LevelFile, std::string> parse_level_file(std::string_view text);

/// As `parse_level_file`, but only a level with a piece and at least two route points.
std::optional<LevelFile> level_from_text(std::string_view text);

/// The text of a level file: a header comment and `level_to_toml`.
std::string level_to_text(const LevelFile& level);

std::string level_to_toml(const LevelFile& level);

} // namespace halvoria::course
