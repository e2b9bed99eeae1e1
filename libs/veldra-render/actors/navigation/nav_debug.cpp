/*
 * Draws the walkable surfaces and links around the camera's focus as gizmo lines. `draw_nav_debug`
 * picks the cells and levels, and `draw_surface` draws each surface found there. Blocks are only
 * looked up with `NavGrid::cached`, so drawing never builds one, and what it shows may be stale.
 */
#include "veldra-render/actors/navigation/nav_debug.hpp"

#include "veldra-engine/app/app.hpp"
#include "veldra-engine/render/core_plugin.hpp"
#include "veldra-engine/render/gizmos.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/actors/navigation/nav_grid.hpp"
#include "veldra-render/steps.hpp"

namespace veldra::render {
namespace {

/// Levels farther above or below the focus would only clutter the picture.
constexpr float height_window = 12.0f;
/// Keeps the lines from flickering in the ground.
constexpr float line_lift = 0.1f;
constexpr float cross_arm = 0.3f;
/// One of each pair of opposite `nav_directions`, so that no link is drawn twice.
constexpr std::array<std::size_t, 4> drawn_directions{0, 2, 4, 5};

// The middle of the cell: cell (3, -2) with a surface at 5 gives x 3.5, y 5.1, z -1.5.
Vec3 mark_of(IVec2 cell, const Surface& surface) {
    return from_xz(Vec2(cell) + 0.5f, surface.y + line_lift);
}

void draw_surface(Gizmos& gizmos, const NavGrid& grid, IVec2 cell, const Surface& surface) {
    const Vec3 mark = mark_of(cell, surface);
    // Compares all eight directions, not just the four drawn, so a surface linked only in an
    // undrawn direction gets no cross.
    if (surface.links == Surface{}.links) {
        for (const Vec3& axis : {axis_x, axis_y, axis_z}) {
            gizmos.line(mark - axis * cross_arm, mark + axis * cross_arm, Color::srgb(1.0f, 0.1f, 0.1f));
        }
    }
    for (const std::size_t direction : drawn_directions) {
        const std::size_t link = surface.links[direction];
        const IVec2 neighbour = cell + nav_directions[direction];
        const auto block = link != 0 ? grid.cached(NavBlock::key_of(neighbour)) : nullptr;
        // The neighbour may lie in another block, which can be absent or built at another time
        // with fewer surfaces. A link of 0 leaves `block` null, so `link - 1` below cannot wrap.
        if (!block || link > block->column(neighbour).size()) continue;
        gizmos.line(mark, mark_of(neighbour, block->column(neighbour)[link - 1]), Color::srgb(0.1f, 0.9f, 0.2f));
    }
}

void draw_nav_debug(const NavDebug& debug, const NavGrid& grid, Query<const OrbitCamera> cameras, Mut<Gizmos> gizmos) {
    const OrbitCamera* camera = debug.enabled ? cameras.first() : nullptr;
    if (!camera) return;
    // A half width of 40 reaches 40 units to each side of the focus, as navigation cells are one
    // unit wide.
    const Rect area = Rect{xz(camera->focus), xz(camera->focus)}.inflated(static_cast<float>(debug.half_width));
    CellRect::covering(area, 1.0f).for_each([&](IVec2 cell) {
        const auto block = grid.cached(NavBlock::key_of(cell));
        if (!block) return;
        for (const Surface& surface : block->column(cell)) {
            if (std::abs(surface.y - camera->focus.y) < height_window) draw_surface(gizmos.edit(), grid, cell, surface);
        }
    });
}

} // namespace

void NavDebugPlugin::build(App& app) {
    app.add_plugin<RenderCorePlugin>().add_plugin<RenderStepsPlugin>().init_resource<NavGrid, NavDebug>();
    app.add(Update, group(draw_nav_debug).in_set(RenderStep::NavDebug));
}

} // namespace veldra::render
