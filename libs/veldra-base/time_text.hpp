#pragma once

#include <cstdint>
#include <string>

namespace veldra {

/// A race time as "01:05.2", or "1:05.2" with one minute digit. It is rounded to tenths before it is split, so 59.96 s
/// reads "01:00.0". A negative time or NaN reads as zero.
std::string race_time_text(float seconds, int minute_digits = 2);

} // namespace veldra
