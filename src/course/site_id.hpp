#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace halvoria::course {

/// The places where courses stand. Players pick among the first five; the last is the endless tower's.
enum class SiteId : std::uint8_t { Fennhalde, Kristallsee, Sulfuronspitze, Dirazud, Kueste, Himmelsleiter };

inline constexpr std::array all_sites{SiteId::Fennhalde, SiteId::Kristallsee, SiteId::Sulfuronspitze,
                                      SiteId::Dirazud,   SiteId::Kueste,      SiteId::Himmelsleiter};

/// How many sites, from the first, can be picked for a race and take turns at the weekly tower.
inline constexpr std::size_t race_site_count = 5;

/// The name used in files, messages and logs. Players see the site's title instead.
std::string_view site_name(SiteId id);

/// The inverse of `site_name`, which also knows "Kaltarra" as Dirazud. The error lists the accepted names.
std::expected<SiteId, std::string> parse_site_name(std::string_view name);

} // namespace halvoria::course
