#pragma once

#include "veldra-base/records/value.hpp"

namespace veldra {

/// Equality as JSON means it: objects are equal when they hold the same names with equal values in any order, while
/// an integer never equals a float (15 is not 15.0). An object with a name twice equals only one that has it as often.
bool same_content(const Value& a, const Value& b);

} // namespace veldra
