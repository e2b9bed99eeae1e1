/*
 * Paints a spell icon in two stages: strokes_of turns an emblem into a list of outlines and lines,
 * and draw puts that list on the canvas with a given paint and edge. Coordinates are fractions of
 * the canvas, with y growing downwards. The same list is drawn twice, dark and then light, so an
 * emblem is described once and gets its rim for free.
 */
#include "standin/content/spell_icons.hpp"

namespace standin {
namespace {

using namespace art;
using namespace veldra;
using Points = std::vector<Vec2>;

constexpr Vec2 middle{0.5f, 0.5f};

/// A filled outline, or with a width a line through the points.
struct Stroke {
    Points points;
    // Zero marks a filled outline; draw chooses between polygon and line by this value alone.
    float width = 0;
};

Stroke dot(Vec2 center, float radius) {
    // Equal outer and inner radii turn the star into a polygon of 20 corners, close enough to a
    // circle at icon size.
    return {star(center, radius, radius, 10)};
}

/// From angle to angle, with a radius that may change on the way.
Points sweep(Vec2 center, float from, float to, float from_radius, float to_radius) {
    Points points;
    // A step of 1/32 is exact in binary, so `along` reaches 1 precisely and the end point is
    // included, 33 points in all. A step such as 0.1 could miss it through rounding.
    for (float along = 0; along <= 1.0f; along += 1.0f / 32) {
        const float angle = lerp(from, to, along);
        // As y grows downwards, a growing angle turns clockwise on the icon, and -half_pi is the
        // top.
        points.push_back(center + lerp(from_radius, to_radius, along) * Vec2(std::cos(angle), std::sin(angle)));
    }
    return points;
}

Points mirrored(Points points) {
    // Works on the by-value copy, so the caller's points stay as they were. An x of 0.47 becomes
    // 0.53.
    for (Vec2& point : points)
        point.x = 1 - point.x;
    return points;
}

std::vector<Stroke> snowflake() {
    std::vector<Stroke> strokes{{star(middle, 0.2f, 0.1f, 6)}};
    // Outer and inner corners alternate. An inner radius of 0 puts the inner ones at the centre,
    // so the loop steps by 2 to visit just the six tips.
    const Points corners = star(middle, 0.34f, 0, 6);
    for (std::size_t tip = 0; tip < corners.size(); tip += 2)
        strokes.insert(strokes.end(), {{{middle, corners[tip]}, 0.045f}, dot(corners[tip], 0.045f)});
    return strokes;
}

std::vector<Stroke> strokes_of(Emblem emblem) {
    const Points wing{{0.47f, 0.5f},  {0.3f, 0.22f}, {0.1f, 0.3f},   {0.18f, 0.46f},
                      {0.16f, 0.62f}, {0.3f, 0.6f},  {0.34f, 0.76f}, {0.47f, 0.64f}};
    // There is no default case, so a compiler can warn when a new emblem has no strokes here.
    switch (emblem) {
    case Emblem::Boot:
        return {{{{0.28f, 0.18f},
                  {0.54f, 0.18f},
                  {0.54f, 0.52f},
                  {0.8f, 0.64f},
                  {0.82f, 0.8f},
                  {0.26f, 0.8f},
                  {0.32f, 0.55f}}}};
    case Emblem::Spark: return {{star({0.56f, 0.46f}, 0.34f, 0.09f, 4)}, {star({0.25f, 0.74f}, 0.13f, 0.04f, 4)}};
    case Emblem::Arc:
        // The arc ends near (0.74, 0.53): 0.48 + 0.26 * cos(-0.1) is about 0.74. That is the
        // middle of the arrowhead's upper edge, so moving one means moving the other.
        return {{sweep({0.48f, 0.56f}, -1.25f * pi, -0.1f, 0.32f, 0.26f), 0.08f},
                {{{0.58f, 0.54f}, {0.9f, 0.54f}, {0.74f, 0.82f}}}};
    case Emblem::Chevrons:
        return {{{{0.25f, 0.48f}, {0.5f, 0.24f}, {0.75f, 0.48f}}, 0.1f},
                {{{0.25f, 0.76f}, {0.5f, 0.52f}, {0.75f, 0.76f}}, 0.1f}};
    case Emblem::Speed:
        return {{{{0.56f, 0.24f}, {0.8f, 0.5f}, {0.56f, 0.76f}}, 0.11f},
                {{{0.16f, 0.5f}, {0.56f, 0.5f}}, 0.06f},
                {{{0.24f, 0.34f}, {0.42f, 0.34f}}, 0.06f},
                {{{0.24f, 0.66f}, {0.42f, 0.66f}}, 0.06f}};
    case Emblem::Bolt:
        return {{{{0.6f, 0.1f}, {0.25f, 0.56f}, {0.46f, 0.56f}, {0.38f, 0.9f}, {0.76f, 0.42f}, {0.54f, 0.42f}}}};
    case Emblem::Swirl: return {{sweep(middle, 0, 2.1f * tau, 0.03f, 0.36f), 0.065f}};
    case Emblem::Claw:
        return {dot({0.5f, 0.66f}, 0.17f),
                {{{0.4f, 0.6f}, {0.2f, 0.44f}, {0.22f, 0.28f}}, 0.07f},
                {{{0.45f, 0.55f}, {0.38f, 0.3f}, {0.43f, 0.16f}}, 0.07f},
                {{{0.55f, 0.55f}, {0.62f, 0.3f}, {0.59f, 0.16f}}, 0.07f},
                {{{0.6f, 0.6f}, {0.8f, 0.44f}, {0.78f, 0.28f}}, 0.07f}};
    case Emblem::Sun: return {{star(middle, 0.4f, 0.2f, 10)}};
    case Emblem::Snowflake: return snowflake();
    case Emblem::Flame:
        // The dot spans x from 0.27 to 0.73, the same as the base of the tongues above it, so the
        // two join without a step.
        return {dot({0.5f, 0.63f}, 0.23f),
                {{{0.27f, 0.62f},
                  {0.3f, 0.3f},
                  {0.41f, 0.42f},
                  {0.53f, 0.1f},
                  {0.62f, 0.38f},
                  {0.72f, 0.3f},
                  {0.73f, 0.62f}}}};
    case Emblem::Shard:
        return {{{{0.85f, 0.15f}, {0.62f, 0.6f}, {0.26f, 0.74f}, {0.4f, 0.38f}}},
                {star({0.24f, 0.26f}, 0.1f, 0.03f, 4)},
                {star({0.74f, 0.76f}, 0.1f, 0.03f, 4)}};
    case Emblem::Sheep:
        return {dot({0.32f, 0.5f}, 0.16f),
                dot({0.46f, 0.42f}, 0.16f),
                dot({0.54f, 0.53f}, 0.16f),
                dot({0.75f, 0.38f}, 0.11f),
                {{{0.33f, 0.6f}, {0.33f, 0.8f}}, 0.06f},
                {{{0.56f, 0.6f}, {0.56f, 0.8f}}, 0.06f}};
    case Emblem::Stars:
        return {{star({0.5f, 0.32f}, 0.2f, 0.09f, 5)},
                {star({0.27f, 0.66f}, 0.16f, 0.07f, 5)},
                {star({0.73f, 0.66f}, 0.16f, 0.07f, 5)}};
    case Emblem::Rocket:
        return {{{{0.5f, 0.1f},
                  {0.63f, 0.3f},
                  {0.63f, 0.52f},
                  {0.76f, 0.7f},
                  {0.24f, 0.7f},
                  {0.37f, 0.52f},
                  {0.37f, 0.3f}}},
                {{{0.41f, 0.76f}, {0.59f, 0.76f}, {0.5f, 0.92f}}}};
    case Emblem::Retreat:
        // The sweep starts at its top, y = 0.56 - 0.23 = 0.33, which is the height of the
        // arrowhead's tip and the middle of its base.
        return {{sweep({0.54f, 0.56f}, -half_pi, 0.75f * pi, 0.23f, 0.23f), 0.09f},
                {{{0.52f, 0.15f}, {0.52f, 0.51f}, {0.18f, 0.33f}}}};
    case Emblem::Hook:
        // Angles 0 to pi give the lower half circle. Its lowest point, 0.52 + 0.28 = 0.8, meets
        // the end of the shaft.
        return {{{{0.5f, 0.2f}, {0.5f, 0.8f}}, 0.07f},
                {sweep({0.5f, 0.52f}, 0, pi, 0.28f, 0.28f), 0.07f},
                dot({0.5f, 0.2f}, 0.08f)};
    case Emblem::Feather:
        return {{{{0.82f, 0.14f}, {0.76f, 0.44f}, {0.58f, 0.64f}, {0.34f, 0.68f}, {0.36f, 0.42f}, {0.54f, 0.22f}}},
                {{{0.4f, 0.62f}, {0.2f, 0.84f}}, 0.04f}};
    case Emblem::Wings: return {{wing}, {mirrored(wing)}};
    case Emblem::Rune: return {{sweep(middle, 0, tau, 0.34f, 0.34f), 0.055f}, {star(middle, 0.27f, 0.13f, 6)}};
    }
    // Reached for a value outside the enumeration; the icon then shows its ground alone.
    return {};
}

void draw(Canvas& canvas, const std::vector<Stroke>& strokes, const Paint& paint, Edge edge) {
    for (const auto& [points, width] : strokes) {
        if (width > 0) {
            canvas.stroke(points, width, paint, edge);
        } else {
            canvas.polygon(points, paint, edge);
        }
    }
}

} // namespace

Canvas paint_spell_icon(Emblem emblem, art::Color color) {
    Canvas canvas(128, 128, gradient({0, 0}, lit(color, 0.5f), {1, 1}, lit(color, 0.16f)));
    canvas.glow(middle, 0.62f, color);
    const std::vector<Stroke> strokes = strokes_of(emblem);
    // The dark pass goes first and is grown by 0.03, so it stays visible as a soft rim around the
    // light pass. In the other order it would cover the emblem.
    draw(canvas, strokes, lit(color, 0.14f), {.soft = 0.02f, .grow = 0.03f});
    draw(canvas, strokes, gradient({0.4f, 0.2f}, rgb(0xFFFFFF), {0.6f, 0.9f}, lerp(color, rgb(0xFFFFFF), 0.45f)), {});
    return canvas;
}

} // namespace standin
