#include "course/layout/rock_start.hpp"

#include "veldra-base/coordinates.hpp"

namespace halvoria::course {
namespace {

constexpr int widest_rock = 160;
/// Yards between the rock's edge at the water and the start point.
constexpr float start_beyond_edge = 5.0f;
/// How far the ground may reach up under a dock's deck, in yards below its top, and how far around its edge.
constexpr float dock_deck_depth = 1.0f;
constexpr float dock_edge_margin = 0.5f;
/// Probes across a dock's deck: a grid of this many a side.
constexpr int dock_probes = 9;
/// A dock moves off the rock a yard at a time, at most this many yards.
constexpr int farthest_dock_shift = 40;

/// Whether the ground rises into the deck of a placed dock anywhere under it or around its edge.
bool ground_meets_dock(const GroundQuery& ground, const PlacedPiece& dock) {
    const Footprint deck = world_bounds(dock);
    const float floor = dock.top - dock_deck_depth;
    for (int u = 0; u < dock_probes; ++u) {
        for (int v = 0; v < dock_probes; ++v) {
            const Vec2 offset = Vec2(static_cast<float>(u), static_cast<float>(v)) * (2.0f / (dock_probes - 1)) - 1.0f;
            const Vec2 at = deck.point_at(offset, dock_edge_margin);
            if (ground(Vec3(at.x, dock.top, at.y)) > floor) return true;
        }
    }
    return false;
}

} // namespace

float rock_radius(const GroundQuery& ground, Vec3 axis, Vec3 direction, float height) {
    int radius = 0;
    while (radius < widest_rock && ground(axis + direction * static_cast<float>(radius)) > height - 1.0f)
        ++radius;
    return static_cast<float>(radius);
}

Vec3 rock_axis(const Site& site) {
    return wow_to_engine(Vec3(site.rock->point, site.water_level));
}

Vec3 rock_outwards(const Site& site) {
    return normalize_or(wow_to_engine(Vec3(site.rock->direction, 0.0f)), axis_z);
}

Vec3 start_beyond_rock(const Site& site, const GroundQuery& ground) {
    const Vec3 axis = rock_axis(site);
    const Vec3 outwards = rock_outwards(site);
    return axis + outwards * (rock_radius(ground, axis, outwards, site.water_level) + start_beyond_edge);
}

Vec3 dock_clear_of_rock(const Site& site, const GroundQuery& ground, Vec3 start,
                        const std::function<PlacedPiece(Vec3 start)>& place) {
    for (int shift = 0;; ++shift) {
        const PlacedPiece dock = place(start);
        if (!site.rock || shift == farthest_dock_shift || !ground_meets_dock(ground, dock)) return start;
        start += rock_outwards(site);
    }
}

} // namespace halvoria::course
