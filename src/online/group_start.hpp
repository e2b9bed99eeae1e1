#pragma once

#include "base/mode.hpp"
#include "base/net_race.hpp"
#include "base/site_id.hpp"
#include "course/shared_courses.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvoria {
struct RaceChoice;
struct UiActions;
} // namespace halvoria

// The start setup that a group's leader sends with `Start` and every member gets back in `Started`.
namespace halvoria::online {

/// Bytes of a setup's JSON text that the server relays; a longer own course cannot be shared.
inline constexpr std::size_t largest_setup_bytes = 278528;
/// Minutes of a race whose setup names no limit.
inline constexpr float default_group_minutes = 15.0f;

/// Takes every Start press out of the queue when the player is in a group of two or more, where pressing Start means
/// being ready or starting everyone. Whether there was one.
bool take_group_start(UiActions& actions, const Group* group);

/// The first six members, as the setup's "seats".
Value group_seats(const Group& group);

/// Never fails: what is malformed reads as "?", 0 and 0.
std::vector<Seat> read_seats(const Value& seats);

/// Null for no course.
Value write_shared_course(const std::optional<course::SharedCourse>& course);
std::expected<course::SharedCourse, std::string> read_shared_course(const Value& value);

/// The own course of the choice, packed for the group: only for a race of the competition or alone, and only when its
/// file holds a usable level. The author's "#" tag is left out.
std::optional<course::SharedCourse> course_offer(const RaceChoice& choice, std::string_view author);

/// What the leader chose, as a member follows it.
struct StartSetup {
    std::optional<Mode> mode{};
    std::optional<course::SiteId> site{};
    std::vector<Seat> seats{};
    std::uint64_t bots = 0;
    bool attacks = true;
    float minutes = default_group_minutes;
    std::optional<std::uint64_t> weather{};
    /// None for the site's built-in course.
    std::optional<course::SharedCourse> course{};
    /// A course was named but cannot be read: racing the built-in one instead would be another race.
    bool course_unreadable = false;
};

/// Keys of the wrong kind take their defaults; the build check ("v") is the caller's.
StartSetup read_start_setup(const Value& setup);

/// The leader's choices for everyone.
struct SetupChoices {
    const RaceChoice& choice;
    /// Of the group.
    std::int64_t bots = 0;
    bool attacks = true;
    bool weather = true;
    float minutes = default_group_minutes;
    /// The leader's own player name.
    std::string_view author;
    /// Fresh from the operating system, masked to 53 bits by the caller or not.
    std::uint64_t weather_seed = 0;
};

Value start_setup(const SetupChoices& choices, const Group& group, std::uint32_t version);

} // namespace halvoria::online
