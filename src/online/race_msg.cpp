#include "online/race_msg.hpp"

#include "combat/status_record.hpp"
#include "veldra-base/records/record.hpp"

#include <fmt/format.h>

#include <string>
#include <utility>

namespace halvoria::online {

Record<ClimberState> record_of(const ClimberState*) {
    return {"ClimberState",
            {field<&ClimberState::i>("i"), field<&ClimberState::p>("p"), field<&ClimberState::yaw>("yaw"),
             field<&ClimberState::d>("d"), field<&ClimberState::f>("f"), field<&ClimberState::air>("air"),
             field<&ClimberState::best>("best"), field<&ClimberState::fin>("fin"), field<&ClimberState::falls>("falls"),
             field<&ClimberState::h>("h"), field<&ClimberState::ride>("ride")}};
}

Record<WasAt> record_of(const WasAt*) {
    return {"WasAt",
            {field<&WasAt::i>("i"), field<&WasAt::best>("best"), field<&WasAt::falls>("falls"),
             field<&WasAt::fin>("fin"), field<&WasAt::h>("h"), field<&WasAt::name>("name")}};
}

Record<ClimberId> record_of(const ClimberId*) {
    return Record<ClimberId>{"ClimberId", {field<&ClimberId::owner>("owner"), field<&ClimberId::index>("index")}}
        .as_array();
}

Record<BotEntry> record_of(const BotEntry*) {
    return Record<BotEntry>{"BotEntry", {field<&BotEntry::name>("name"), field<&BotEntry::hero>("hero")}}.as_array();
}

namespace race_msg {

// A message is an object whose "k" names its kind, or an array with the kind first and the fields after it in order.

constexpr VariantForm variant_form(const RaceMsg*) {
    return {"RaceMsg", "k"};
}

Record<States> record_of(const States*) {
    return {"States", {field<&States::r>("r")}};
}

Record<Bots> record_of(const Bots*) {
    return {"Bots", {field<&Bots::b>("b")}};
}

Record<Hit> record_of(const Hit*) {
    return {"Hit", {field<&Hit::i>("i"), field<&Hit::b>("b"), field<&Hit::v>("v")}};
}

Record<Crumble> record_of(const Crumble*) {
    return {"Crumble", {field<&Crumble::i>("i")}};
}

Record<Cast> record_of(const Cast*) {
    return {"Cast", {field<&Cast::i>("i"), field<&Cast::v>("v"), field<&Cast::t>("t")}};
}

Record<Hold> record_of(const Hold*) {
    return {"Hold", {field<&Hold::t>("t"), field<&Hold::s>("s")}};
}

Record<Here> record_of(const Here*) {
    return {"Here", {field<&Here::r>("r")}};
}

} // namespace race_msg

namespace {

/// The games send a float widened as it is, where records widen it by its shortest digits; every number of these
/// messages is a float, so each is put back to the float it stands for.
void widen_as_sent(Value& value) {
    if (value.kind() == Value::Kind::Float) {
        value = Value(static_cast<double>(static_cast<float>(*value.as_f64())));
    } else if (Value::Array* elements = value.as_array()) {
        for (Value& element : *elements)
            widen_as_sent(element);
    } else if (Value::Object* members = value.as_object()) {
        for (auto& [name, member] : *members)
            widen_as_sent(member);
    }
}

/// In byte order, as the other games read it.
Value as_sent(Value value) {
    widen_as_sent(value);
    value.sort_members();
    return value;
}

} // namespace

std::expected<RaceMsg, std::string> read_race_msg(const Value& data) {
    auto message = from_value<RaceMsg>(data);
    if (!message) {
        const ReadError& error = message.error();
        return std::unexpected(error.path.empty() ? error.message : fmt::format("{}: {}", error.path, error.message));
    }
    return std::move(*message);
}

Value race_msg_value(const RaceMsg& message) {
    return as_sent(to_value(message));
}

Value status_value(const combat::Status& status) {
    return as_sent(to_value(status));
}

bool carries_version(const Value& value, std::uint32_t version) {
    if (!value.as_object()) return false;
    const auto written = value["v"].as_u64();
    return written && *written == version;
}

} // namespace halvoria::online
