#include "online/race_msg.hpp"

#include "veldra-base/numbers.hpp"
#include "veldra-base/try.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <string_view>
#include <utility>

namespace halvoria::online {
namespace {

template <class T>
using Read = std::expected<T, std::string>;

std::unexpected<std::string> refuse(std::string_view what) {
    return std::unexpected(std::string(what));
}

/// A record's fields, from an object by name or from an array by place. A missing field is null.
class Fields {
public:
    /// `skip` leading elements of an array (the tag) are no fields; an array must hold exactly `count` after them.
    static Read<Fields> of(const Value& value, std::size_t count, std::size_t skip = 0) {
        if (const Value::Array* elements = value.as_array()) {
            if (elements->size() != skip + count) return refuse("wrong number of elements");
            return Fields(std::span(*elements).subspan(skip));
        }
        if (value.as_object()) return Fields(&value);
        return refuse("neither object nor array");
    }

    [[nodiscard]] const Value* at(std::size_t place, std::string_view name) const {
        if (object_) return object_->find(name);
        return &elements_[place];
    }

private:
    explicit Fields(std::span<const Value> elements) : elements_(elements) {}
    explicit Fields(const Value* object) : object_(object) {}

    std::span<const Value> elements_{};
    const Value* object_ = nullptr;
};

Read<std::uint64_t> read_u64(const Value* field) {
    if (!field) return refuse("missing field");
    const auto number = field->as_u64();
    if (!number) return refuse("not a non-negative integer");
    return *number;
}

template <std::unsigned_integral T>
Read<T> read_unsigned(const Value* field) {
    VELDRA_TRY(const std::uint64_t number, read_u64(field));
    if (number > std::numeric_limits<T>::max()) return refuse("integer out of range");
    return static_cast<T>(number);
}

Read<float> read_f32(const Value* field) {
    if (!field) return refuse("missing field");
    const auto number = field->as_f64();
    if (!number) return refuse("not a number");
    return veldra::nearest_float(*number);
}

Read<std::optional<float>> read_optional_f32(const Value* field) {
    if (!field || field->is_null()) return std::optional<float>{};
    VELDRA_TRY(const float number, read_f32(field));
    return std::optional<float>(number);
}

Read<std::string> read_text(const Value* field) {
    if (!field) return refuse("missing field");
    const auto text = field->as_text();
    if (!text) return refuse("not a string");
    return std::string(*text);
}

template <std::size_t Length>
Read<std::array<float, Length>> read_floats(const Value* field) {
    if (!field) return refuse("missing field");
    const Value::Array* elements = field->as_array();
    if (!elements || elements->size() != Length) return refuse("not an array of the right length");
    std::array<float, Length> numbers{};
    for (std::size_t index = 0; index < Length; ++index) {
        VELDRA_TRY(numbers[index], read_f32(&(*elements)[index]));
    }
    return numbers;
}

Read<Vec3> read_vec3(const Value* field) {
    VELDRA_TRY(const auto xyz, read_floats<3>(field));
    return Vec3(xyz[0], xyz[1], xyz[2]);
}

Read<Vec2> read_vec2(const Value* field) {
    VELDRA_TRY(const auto xz, read_floats<2>(field));
    return Vec2(xz[0], xz[1]);
}

template <class Element, class ReadOne>
Read<std::vector<Element>> read_list(const Value* field, ReadOne read_one) {
    if (!field) return refuse("missing field");
    const Value::Array* elements = field->as_array();
    if (!elements) return refuse("not a list");
    std::vector<Element> list;
    list.reserve(elements->size());
    for (const Value& element : *elements) {
        VELDRA_TRY(auto one, read_one(element));
        list.push_back(std::move(one));
    }
    return list;
}

Read<ClimberState> read_climber_state(const Value& value) {
    VELDRA_TRY(const Fields fields, Fields::of(value, 11));
    ClimberState state;
    VELDRA_TRY(state.i, read_unsigned<std::uint32_t>(fields.at(0, "i")));
    VELDRA_TRY(state.p, read_vec3(fields.at(1, "p")));
    VELDRA_TRY(state.yaw, read_f32(fields.at(2, "yaw")));
    VELDRA_TRY(state.d, read_vec2(fields.at(3, "d")));
    VELDRA_TRY(state.f, read_unsigned<std::uint8_t>(fields.at(4, "f")));
    VELDRA_TRY(state.air, read_f32(fields.at(5, "air")));
    VELDRA_TRY(state.best, read_u64(fields.at(6, "best")));
    VELDRA_TRY(state.fin, read_optional_f32(fields.at(7, "fin")));
    VELDRA_TRY(state.falls, read_unsigned<std::uint32_t>(fields.at(8, "falls")));
    VELDRA_TRY(state.h, read_f32(fields.at(9, "h")));
    VELDRA_TRY(state.ride, read_unsigned<std::uint32_t>(fields.at(10, "ride")));
    return state;
}

Read<WasAt> read_was_at(const Value& value) {
    VELDRA_TRY(const Fields fields, Fields::of(value, 6));
    WasAt was;
    VELDRA_TRY(was.i, read_unsigned<std::uint32_t>(fields.at(0, "i")));
    VELDRA_TRY(was.best, read_u64(fields.at(1, "best")));
    VELDRA_TRY(was.falls, read_unsigned<std::uint32_t>(fields.at(2, "falls")));
    VELDRA_TRY(was.fin, read_optional_f32(fields.at(3, "fin")));
    VELDRA_TRY(was.h, read_f32(fields.at(4, "h")));
    VELDRA_TRY(was.name, read_text(fields.at(5, "name")));
    return was;
}

/// Bot entries and climber pairs come only as arrays of exactly two.
const Value::Array* pair_elements(const Value* value) {
    const Value::Array* elements = value ? value->as_array() : nullptr;
    return elements && elements->size() == 2 ? elements : nullptr;
}

Read<BotEntry> read_bot_entry(const Value& value) {
    const Value::Array* elements = pair_elements(&value);
    if (!elements) return refuse("a bot is [name, hero]");
    BotEntry bot;
    VELDRA_TRY(bot.name, read_text(&(*elements)[0]));
    VELDRA_TRY(bot.hero, read_u64(&(*elements)[1]));
    return bot;
}

Read<ClimberId> read_climber_id(const Value* value) {
    const Value::Array* elements = pair_elements(value);
    if (!elements) return refuse("a climber is [owner, index]");
    ClimberId climber;
    VELDRA_TRY(climber.owner, read_u64(&(*elements)[0]));
    VELDRA_TRY(climber.index, read_unsigned<std::uint32_t>(&(*elements)[1]));
    return climber;
}

Read<combat::Status> read_status(const Value* value) {
    const Value::Object* members = value ? value->as_object() : nullptr;
    if (!members || members->size() != 1) return refuse("a status is an object of one member");
    const auto& [name, content] = members->front();
    if (name == combat::Root::wire_name) {
        VELDRA_TRY(const float seconds, read_f32(&content));
        return combat::Root{seconds};
    }
    const Value::Array* values = content.as_array();
    if (!values) return refuse("the status's values are no array");
    const auto count = values->size();
    if ((name == combat::Stun::wire_name || name == combat::Polymorph::wire_name) && count == 2) {
        VELDRA_TRY(const float seconds, read_f32(&(*values)[0]));
        VELDRA_TRY(const std::uint32_t detail, read_unsigned<std::uint32_t>(&(*values)[1]));
        if (name == combat::Stun::wire_name) return combat::Stun{seconds, detail};
        return combat::Polymorph{seconds, detail};
    }
    if (name == combat::Slow::wire_name && count == 3) {
        VELDRA_TRY(const float factor, read_f32(&(*values)[0]));
        VELDRA_TRY(const float seconds, read_f32(&(*values)[1]));
        VELDRA_TRY(const std::uint32_t aura, read_unsigned<std::uint32_t>(&(*values)[2]));
        return combat::Slow{factor, seconds, aura};
    }
    return refuse("unknown status or wrong number of values");
}

/// The wire names, in the order of `RaceMsg`'s alternatives.
constexpr std::array<std::string_view, 8> tags{"s", "bots", "hit", "cr", "c", "st", "where", "here"};

Read<RaceMsg> read_fields(std::size_t kind, const Value& value, bool array_form) {
    const std::size_t skip = array_form ? 1 : 0;
    switch (kind) {
    case 0: {
        VELDRA_TRY(const Fields fields, Fields::of(value, 1, skip));
        VELDRA_TRY(auto states, read_list<ClimberState>(fields.at(0, "r"), read_climber_state));
        return race_msg::States{std::move(states)};
    }
    case 1: {
        VELDRA_TRY(const Fields fields, Fields::of(value, 1, skip));
        VELDRA_TRY(auto bots, read_list<BotEntry>(fields.at(0, "b"), read_bot_entry));
        return race_msg::Bots{std::move(bots)};
    }
    case 2: {
        VELDRA_TRY(const Fields fields, Fields::of(value, 3, skip));
        race_msg::Hit hit;
        VELDRA_TRY(hit.i, read_unsigned<std::uint32_t>(fields.at(0, "i")));
        VELDRA_TRY(hit.b, read_unsigned<std::uint32_t>(fields.at(1, "b")));
        VELDRA_TRY(hit.v, read_vec3(fields.at(2, "v")));
        return hit;
    }
    case 3: {
        VELDRA_TRY(const Fields fields, Fields::of(value, 1, skip));
        VELDRA_TRY(const std::uint64_t piece, read_u64(fields.at(0, "i")));
        return race_msg::Crumble{piece};
    }
    case 4: {
        VELDRA_TRY(const Fields fields, Fields::of(value, 3, skip));
        race_msg::Cast cast;
        VELDRA_TRY(cast.i, read_unsigned<std::uint32_t>(fields.at(0, "i")));
        VELDRA_TRY(cast.v, read_unsigned<std::uint32_t>(fields.at(1, "v")));
        if (const Value* target = fields.at(2, "t"); target && !target->is_null()) {
            VELDRA_TRY(cast.t, read_climber_id(target));
        }
        return cast;
    }
    case 5: {
        VELDRA_TRY(const Fields fields, Fields::of(value, 2, skip));
        race_msg::Hold hold;
        VELDRA_TRY(hold.t, read_climber_id(fields.at(0, "t")));
        VELDRA_TRY(hold.s, read_status(fields.at(1, "s")));
        return hold;
    }
    case 6: {
        VELDRA_CHECK(Fields::of(value, 0, skip));
        return race_msg::Where{};
    }
    default: {
        VELDRA_TRY(const Fields fields, Fields::of(value, 1, skip));
        VELDRA_TRY(auto answers, read_list<WasAt>(fields.at(0, "r"), read_was_at));
        return race_msg::Here{std::move(answers)};
    }
    }
}

Read<std::size_t> read_tag(const Value* tag) {
    if (!tag) return refuse("no \"k\"");
    const auto name = tag->as_text();
    if (!name) return refuse("\"k\" is no string");
    for (std::size_t kind = 0; kind < tags.size(); ++kind) {
        if (*name == tags[kind]) return kind;
    }
    return refuse("unknown variant, expected one of s, bots, hit, cr, c, st, where, here");
}

// Writing

Value number(float value) {
    return Value(static_cast<double>(value));
}

Value optional_number(std::optional<float> value) {
    return value ? number(*value) : Value();
}

Value climber_value(ClimberId climber) {
    return Value::Array{climber.owner, climber.index};
}

Value state_value(const ClimberState& state) {
    return Value::Object{{"air", number(state.air)},
                         {"best", state.best},
                         {"d", Value::Array{number(state.d.x), number(state.d.y)}},
                         {"f", state.f},
                         {"falls", state.falls},
                         {"fin", optional_number(state.fin)},
                         {"h", number(state.h)},
                         {"i", state.i},
                         {"p", Value::Array{number(state.p.x), number(state.p.y), number(state.p.z)}},
                         {"ride", state.ride},
                         {"yaw", number(state.yaw)}};
}

Value was_at_value(const WasAt& was) {
    return Value::Object{{"best", was.best},   {"falls", was.falls}, {"fin", optional_number(was.fin)},
                         {"h", number(was.h)}, {"i", was.i},         {"name", was.name}};
}

template <class T, class Write>
Value list_value(const std::vector<T>& list, Write write) {
    Value::Array elements;
    elements.reserve(list.size());
    for (const T& one : list)
        elements.push_back(write(one));
    return elements;
}

struct FieldsOf {
    Value::Object operator()(const race_msg::States& states) const {
        return {{"r", list_value(states.r, state_value)}};
    }
    Value::Object operator()(const race_msg::Bots& bots) const {
        return {{"b", list_value(bots.b, [](const BotEntry& bot) { return Value(Value::Array{bot.name, bot.hero}); })}};
    }
    Value::Object operator()(const race_msg::Hit& hit) const {
        return {{"b", hit.b}, {"i", hit.i}, {"v", Value::Array{number(hit.v.x), number(hit.v.y), number(hit.v.z)}}};
    }
    Value::Object operator()(const race_msg::Crumble& crumble) const { return {{"i", crumble.i}}; }
    Value::Object operator()(const race_msg::Cast& cast) const {
        return {{"i", cast.i}, {"t", cast.t ? climber_value(*cast.t) : Value()}, {"v", cast.v}};
    }
    Value::Object operator()(const race_msg::Hold& hold) const {
        return {{"s", status_value(hold.s)}, {"t", climber_value(hold.t)}};
    }
    Value::Object operator()(const race_msg::Where&) const { return {}; }
    Value::Object operator()(const race_msg::Here& here) const { return {{"r", list_value(here.r, was_at_value)}}; }
};

} // namespace

std::expected<RaceMsg, std::string> read_race_msg(const Value& data) {
    if (const Value::Array* elements = data.as_array()) {
        if (elements->empty()) return refuse("no tag");
        VELDRA_TRY(const std::size_t kind, read_tag(&elements->front()));
        return read_fields(kind, data, true);
    }
    if (!data.as_object()) return refuse("a message is an object or an array");
    VELDRA_TRY(const std::size_t kind, read_tag(data.find("k")));
    return read_fields(kind, data, false);
}

Value race_msg_value(const RaceMsg& message) {
    Value::Object members = std::visit(FieldsOf{}, message);
    members.emplace_back("k", tags[message.index()]);
    Value value(std::move(members));
    value.sort_members();
    return value;
}

Value status_value(const combat::Status& status) {
    return std::visit(
        []<class Kind>(const Kind& held) -> Value {
            if constexpr (std::same_as<Kind, combat::Root>) {
                return Value::Object{{std::string(Kind::wire_name), number(held.seconds)}};
            } else if constexpr (std::same_as<Kind, combat::Slow>) {
                return Value::Object{
                    {std::string(Kind::wire_name), Value::Array{number(held.factor), number(held.seconds), held.aura}}};
            } else if constexpr (std::same_as<Kind, combat::Stun>) {
                return Value::Object{{std::string(Kind::wire_name), Value::Array{number(held.seconds), held.aura}}};
            } else {
                return Value::Object{{std::string(Kind::wire_name), Value::Array{number(held.seconds), held.display}}};
            }
        },
        status);
}

bool carries_version(const Value& value, std::uint32_t version) {
    if (!value.as_object()) return false;
    const auto written = value["v"].as_u64();
    return written && *written == version;
}

} // namespace halvoria::online
