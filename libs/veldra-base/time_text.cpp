#include "veldra-base/time_text.hpp"

#include <cmath>

#include <fmt/format.h>

#include "veldra-base/numbers.hpp"

namespace veldra {

std::string race_time_text(float seconds, int minute_digits) {
    constexpr std::uint64_t tenths_per_minute = 600;
    // The product is exact in double precision, and a tie goes to the even tenth as it does in "{:.1f}".
    const auto tenths = saturate_cast<std::uint64_t>(std::nearbyint(static_cast<double>(seconds) * 10.0));
    return fmt::format("{:0{}}:{:02}.{}", tenths / tenths_per_minute, minute_digits, tenths % tenths_per_minute / 10,
                       tenths % 10);
}

} // namespace veldra
