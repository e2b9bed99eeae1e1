/*
 * Turns the leader's choices and group into the value that announces a race, and turns such a
 * value back into a StartSetup in the members' games. start_setup is the writing side and
 * read_start_setup the reading one, with a pair of helpers each for the seats and the shared
 * course, so a key changed on one side must change on the other. Reading is lenient and falls back
 * to defaults, except that a course which cannot be read is flagged.
 */
#include "online/group_start.hpp"

#include "base/action.hpp"
#include "base/race_choice.hpp"
#include "course/level_file.hpp"
#include "course/share_code.hpp"
#include "veldra-base/enum_names.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/numbers.hpp"

#include <algorithm>
#include <cmath>

namespace halvoria::online {
namespace {

/// The largest group that races together.
constexpr std::size_t most_seats = 6;
/// The weather seed stays exact in every reader's double.
constexpr std::uint64_t weather_seed_mask = (std::uint64_t{1} << 53) - 1;

// Always yields a seat, so a bad entry does not shift the ones behind it. The remainder keeps any
// hero number below hero_count.
Seat read_seat(const Value& element) {
    if (!element.as_object()) return {.name = "?"};
    Seat seat;
    seat.name = std::string(element["name"].as_text().value_or("?"));
    seat.id = element["id"].as_u64().value_or(0);
    seat.hero = static_cast<std::size_t>(element["hero"].as_u64().value_or(0) % hero_count);
    return seat;
}

} // namespace

// Takes every Start out of the list and tells whether there was one. With fewer than two members
// the list is left alone, so Start keeps its ordinary meaning.
bool take_group_start(UiActions& actions, const Group* group) {
    if (!group || group->members.size() < 2) return false;
    return std::erase(actions.list, Action(Action::Start)) > 0;
}

// Seats follow the order of the members, and those after the sixth get none. A member whose state
// names no hero gets hero 0.
Value group_seats(const Group& group) {
    Value::Array seats;
    for (const Member& member : group.members) {
        if (seats.size() == most_seats) break;
        const std::uint64_t hero = member.state["hero"].as_u64().value_or(0);
        seats.push_back(Value::Object{{"id", member.player.id}, {"name", member.player.name}, {"hero", hero}});
    }
    return seats;
}

std::vector<Seat> read_seats(const Value& seats) {
    std::vector<Seat> list;
    if (const Value::Array* elements = seats.as_array()) {
        for (const Value& element : *elements)
            list.push_back(read_seat(element));
    }
    return list;
}

Value write_shared_course(const std::optional<course::SharedCourse>& course) {
    if (!course) return {};
    return Value::Object{{"name", course->name}, {"author", course->author}, {"text", course->text}};
}

// Accepts an object with named fields, or an array of exactly three texts in the order name,
// author, text. Empty texts pass; a missing one is an error.
std::expected<course::SharedCourse, std::string> read_shared_course(const Value& value) {
    std::optional<std::string_view> name;
    std::optional<std::string_view> author;
    std::optional<std::string_view> text;
    if (value.as_object()) {
        name = value["name"].as_text();
        author = value["author"].as_text();
        text = value["text"].as_text();
    } else if (const Value::Array* elements = value.as_array(); elements && elements->size() == 3) {
        name = (*elements)[0].as_text();
        author = (*elements)[1].as_text();
        text = (*elements)[2].as_text();
    } else {
        return std::unexpected("a shared course is an object or an array of three");
    }
    if (!name || !author || !text) return std::unexpected("a shared course needs a name, an author and a text");
    return course::SharedCourse{std::string(*name), std::string(*author), std::string(*text)};
}

// Reads the course file anew and packs it as a share code. None comes back when the file cannot be
// read or holds no valid level.
std::optional<course::SharedCourse> course_offer(const RaceChoice& choice, std::string_view author) {
    // Only these modes race the course that was chosen; the endless climb and the weekly tower lay out their own.
    if (!choice.own_course || !takes_any_course(choice.mode)) return std::nullopt;
    const auto text = read_text_file(choice.own_course->path);
    if (!text) return std::nullopt;
    const auto level = course::level_from_text(*text);
    if (!level) return std::nullopt;
    return course::SharedCourse{.name = choice.own_course->name,
                                .author = std::string(author.substr(0, author.find('#'))),
                                .text = course::level_to_share_code(*level)};
}

StartSetup read_start_setup(const Value& setup) {
    StartSetup read;
    // Without a known name the mode stays unset, and follow_leader_start then keeps the member's
    // own choice; the site works the same way.
    if (const auto mode = setup["mode"].as_text()) read.mode = enum_from_name<Mode>(*mode);
    if (const auto site = setup["site"].as_text()) read.site = enum_from_name<course::SiteId>(*site);
    read.seats = read_seats(setup["seats"]);
    read.bots = setup["bots"].as_u64().value_or(0);
    // Attacks are on unless the leader's value says otherwise.
    read.attacks = setup["attacks"].as_bool().value_or(true);
    if (const auto minutes = setup["minutes"].as_f64()) read.minutes = nearest_float(*minutes);
    read.weather = setup["weather"].as_u64();
    // No course and a broken course are different answers: the first lets a member race the site's
    // own, the second makes take_leader_course refuse the start.
    if (const Value* course = setup.find("course"); course && !course->is_null()) {
        if (auto shared = read_shared_course(*course))
            read.course = std::move(*shared);
        else
            read.course_unreadable = true;
    }
    return read;
}

// An endless time limit is sent without a number, and read_start_setup then leaves its default
// minutes. The weather seed keeps its low 53 bits, so 2^53 + 5 goes out as 5.
Value start_setup(const SetupChoices& choices, const Group& group, std::uint32_t version) {
    const std::optional<course::SharedCourse> course = course_offer(choices.choice, choices.author);
    const bool own = choices.choice.own_course.has_value();
    return Value::Object{
        {"v", version},
        {"rated", choices.attacks && !own},
        {"mode", enum_name(choices.choice.mode)},
        {"site", enum_name(choices.choice.site)},
        {"bots", choices.bots},
        {"seats", group_seats(group)},
        {"attacks", choices.attacks},
        {"weather", choices.weather ? Value(choices.weather_seed & weather_seed_mask) : Value()},
        {"minutes", std::isfinite(choices.minutes) ? Value(static_cast<double>(choices.minutes)) : Value()},
        {"course", write_shared_course(course)},
    };
}

} // namespace halvoria::online
