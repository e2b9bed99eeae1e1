#pragma once

#include "veldra-base/enum_names.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace halvoria::course {

/// The places where courses stand. Players pick among the first five; the last is the endless tower's.
enum class SiteId : std::uint8_t { Fennhalde, Kristallsee, Sulfuronspitze, Dirazud, Kueste, Himmelsleiter };

inline constexpr std::array all_sites{SiteId::Fennhalde, SiteId::Kristallsee, SiteId::Sulfuronspitze,
                                      SiteId::Dirazud,   SiteId::Kueste,      SiteId::Himmelsleiter};

/// How many sites, from the first, can be picked for a race and take turns at the weekly tower.
inline constexpr std::size_t race_site_count = 5;

/// How files, settings and messages spell a site. Older ones call Dirazud "Kaltarra".
constexpr auto enum_names(SiteId) {
    return std::to_array<veldra::EnumName<SiteId>>({
        {SiteId::Fennhalde, "Fennhalde"},
        {SiteId::Kristallsee, "Kristallsee"},
        {SiteId::Sulfuronspitze, "Sulfuronspitze"},
        {SiteId::Dirazud, "Dirazud"},
        {SiteId::Dirazud, "Kaltarra"},
        {SiteId::Kueste, "Kueste"},
        {SiteId::Himmelsleiter, "Himmelsleiter"},
    });
}

/// The name used in files, messages and logs. Players see the site's title instead.
constexpr std::string_view site_name(SiteId id) {
    return veldra::enum_name(id);
}

constexpr std::optional<SiteId> parse_site_name(std::string_view name) {
    return veldra::enum_from_name<SiteId>(name);
}

} // namespace halvoria::course
