#pragma once

#include "base/status.hpp"
#include "veldra-base/records/record.hpp"

// A status as another player's game writes it: an object of one member, its kind, with one field bare or several as
// an array: {"Root": 2.5}, {"Slow": [0.5, 4.0, 42716]}.
namespace halvoria::combat {

veldra::Record<Root> record_of(const Root*);
veldra::Record<Stun> record_of(const Stun*);
veldra::Record<Slow> record_of(const Slow*);
veldra::Record<Polymorph> record_of(const Polymorph*);

constexpr veldra::VariantForm variant_form(const Status*) {
    return {"Status"};
}

} // namespace halvoria::combat
