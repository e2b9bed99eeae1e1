// A level of one piece and two route points, as a player's file holds it.
#pragma once

#include <string>
#include <string_view>

namespace halvoria::editor::testing {

inline std::string small_level(std::string_view name, std::string_view site_line = "") {
    std::string text = "name = \"";
    text.append(name).append("\"\nmap = \"kalimdor\"\n").append(site_line);
    text.append(R"(
water_level = 5.0
axis = [1.0, 2.0]
sections = []
pieces = [{fdid = 11, position = [0.0, 0.0, 0.0], yaw = 0.0, scale = 1.0, section = 0}]
route = [
    {piece = 0, at = [0.0, 0.0, 1.0], takeoff = [0.0, 0.0, 1.0], section = 0},
    {piece = 0, at = [1.0, 0.0, 1.0], takeoff = [1.0, 0.0, 1.0], section = 0},
]
)");
    return text;
}

} // namespace halvoria::editor::testing
