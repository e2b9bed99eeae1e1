/*
 * Paints shapes onto a grid of float colours. A shape is a function that gives the signed distance
 * from a point to its border; the shared `draw` walks the pixels around it, turns that distance
 * into coverage and blends the paint over what is there. Positions are multiplied by `aspect_`
 * first, so that distances are measured in canvas heights, while paints are handed shares of each
 * axis again. `fill` and `filter` go over the whole canvas instead.
 */
#include "standin/art/canvas.hpp"

#include "standin/writers/texture.hpp"

namespace standin::art {
namespace {

using namespace veldra;

Color over(Color top, Color below) {
    const float rest = below.a * (1 - top.a);
    const float alpha = top.a + rest;
    // An invisible pixel takes the colour that touched it, so that filtering draws no dark fringe around shapes.
    if (alpha <= 0) return top;
    return {(Vec3(top) * top.a + Vec3(below) * rest) / alpha, alpha};
}

float segment_distance(Vec2 point, Vec2 from, Vec2 to) {
    const Vec2 way = to - from;
    const float along = clamp01(dot(point - from, way) / std::max(length_squared(way), 1e-12f));
    return distance(point, from + along * way);
}

} // namespace

Color lit(Color color, float light) {
    // A light of 1.25 multiplies red, green and blue by about 1.27, 1.25 and 1.19; a light of 0.8
    // by 0.79, 0.8 and 0.83.
    const Vec3 warmth = Vec3(1.0f) + (light - 1) * Vec3(0.06f, 0.0f, -0.2f);
    return {clamp(Vec3(color) * light * warmth, 0.0f, 1.0f), color.a};
}

Color ramp(std::initializer_list<Color> stops, float along) {
    const float place = clamp01(along) * static_cast<float>(stops.size() - 1);
    // Three stops at 0.75 give place 1.5, halfway from the second to the third. At 1 the index is
    // already the last stop, so its neighbour is held there. The list must not be empty.
    const auto index = static_cast<std::size_t>(place);
    return lerp(stops.begin()[index], stops.begin()[std::min(index + 1, stops.size() - 1)], place - std::floor(place));
}

Paint gradient(Vec2 from, Color from_color, Vec2 to, Color to_color) {
    return [=](Vec2 uv) {
        // Projects the place onto the way between the two points, which must differ, or this
        // divides by zero. Beyond either end, that end's colour stays.
        return lerp(from_color, to_color, clamp01(dot(uv - from, to - from) / distance_squared(from, to)));
    };
}

Canvas::Canvas(int width, int height, const Paint& ground)
    : size_(width, height), aspect_(Vec2(size_) / static_cast<float>(height)) {
    pixels_.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels_.push_back(ground((Vec2(x, y) + 0.5f) / Vec2(size_)));
    }
}

template <class Distance>
Canvas& Canvas::draw(Rect bounds, const Paint& paint, Edge edge, Distance distance) {
    const auto resolution = static_cast<float>(size_.y);
    const float fade = std::max(edge.soft, 1.4f / resolution);
    bounds = bounds.inflated(fade + std::max(edge.grow, 0.0f));
    const IVec2 first = max(IVec2(floor(bounds.min * resolution)), IVec2(0));
    const IVec2 end = min(IVec2(ceil(bounds.max * resolution)), size_);
    for (int y = first.y; y < end.y; ++y) {
        for (int x = first.x; x < end.x; ++x) {
            const Vec2 point = (Vec2(x, y) + 0.5f) / resolution;
            // Coverage is one half on the grown border and full half a fade further in. From half
            // a fade to a whole fade outside it is zero, but those pixels still go through `over`,
            // which gives the paint's colour to the ones that are invisible.
            const float depth = 0.5f - (distance(point) - edge.grow) / fade;
            if (depth < -0.5f) continue;
            const Color color = paint(point / aspect_);
            Color& pixel = pixels_[static_cast<std::size_t>(y) * size_.x + x];
            pixel = over(with_alpha(color, color.a * smoothstep(depth)), pixel);
        }
    }
    return *this;
}

Canvas& Canvas::draw_path(std::vector<Vec2> points, bool filled, const Paint& paint, Edge edge) {
    if (points.empty()) return *this;
    Rect bounds{Vec2(infinity), Vec2(-infinity)};
    for (Vec2& point : points) {
        point *= aspect_;
        bounds = bounds.united({point, point});
    }
    // An open path repeats its last point, so that a single point still makes one segment and is
    // drawn as a dot.
    points.push_back(filled ? points.front() : points.back());
    return draw(bounds, paint, edge, [&](Vec2 point) {
        float nearest = infinity;
        bool inside = false;
        for (std::size_t index = 1; index < points.size(); ++index) {
            const Vec2& from = points[index - 1];
            const Vec2& to = points[index];
            nearest = std::min(nearest, segment_distance(point, from, to));
            // An even-odd test along a ray to the right. As an end at the point's own height
            // counts as not above it, a corner there isn't counted twice where the outline passes
            // through, and level segments are skipped.
            const bool spans = (from.y > point.y) != (to.y > point.y);
            if (spans && point.x < lerp(from.x, to.x, inverse_lerp(from.y, to.y, point.y))) inside = !inside;
        }
        return filled && inside ? -nearest : nearest;
    });
}

Canvas& Canvas::fill(const Paint& paint) {
    return filter([&](Color pixel, Vec2 uv) { return over(paint(uv), pixel); });
}

Canvas& Canvas::disc(Vec2 center, float radius, const Paint& paint, Edge edge) {
    return ellipse(center, Vec2(radius), paint, edge);
}

Canvas& Canvas::ellipse(Vec2 center, Vec2 radii, const Paint& paint, Edge edge) {
    center *= aspect_;
    return draw({center - radii, center + radii}, paint, edge, [&](Vec2 point) {
        const Vec2 unit = (point - center) / radii;
        const float slope = length(unit / radii);
        // An estimate that is exact for circles, where it comes to distance minus radius. In the
        // very middle the slope is 0, so the smaller radius is used.
        return slope > 0 ? length(unit) * (length(unit) - 1) / slope : -std::min(radii.x, radii.y);
    });
}

Canvas& Canvas::ring(Vec2 center, float radius, float width, const Paint& paint, Edge edge) {
    center *= aspect_;
    // Half the width goes into the growth, so that `draw` widens its bounds by it too.
    edge.grow += width / 2;
    return draw({center - radius, center + radius}, paint, edge,
                [&](Vec2 point) { return std::abs(distance(point, center) - radius); });
}

Canvas& Canvas::rect(Rect area, const Paint& paint, Edge edge) {
    area = {area.min * aspect_, area.max * aspect_};
    return draw(area, paint, edge, [&](Vec2 point) {
        const Vec2 beyond = abs(point - area.center()) - area.size() / 2.0f;
        // Outside, this is the distance to the nearest side or corner; inside, minus the distance
        // to the nearest side. Lines of equal distance curve around a corner, which is why growth
        // rounds it.
        return length(max(beyond, 0.0f)) + std::min(std::max(beyond.x, beyond.y), 0.0f);
    });
}

Canvas& Canvas::polygon(const std::vector<Vec2>& corners, const Paint& paint, Edge edge) {
    return draw_path(corners, true, paint, edge);
}

Canvas& Canvas::stroke(const std::vector<Vec2>& points, float width, const Paint& paint, Edge edge) {
    edge.grow += width / 2;
    return draw_path(points, false, paint, edge);
}

Canvas& Canvas::glow(Vec2 center, float radius, Color color) {
    return disc(center, radius, [&](Vec2 uv) {
        return with_alpha(color, color.a * square(clamp01(1 - length((uv - center) * aspect_) / radius)));
    });
}

Canvas& Canvas::stamp(const Canvas& other, Rect area) {
    // Held below 1 because `at` wraps, and 1 would read the first row or column again.
    const auto stretched = [&](Vec2 uv) { return other.at(clamp((uv - area.min) / area.size(), 0.0f, 0.9999f)); };
    // With the area's border on the pixel grid, this quarter pixel brings the outermost pixels
    // inside to full coverage: 0.5 + 0.75 / 1.4 is above 1.
    return rect(area, stretched, {.grow = 0.25f / static_cast<float>(size_.y)});
}

Canvas& Canvas::filter(const std::function<Color(Color, Vec2)>& change) {
    auto pixel = pixels_.begin();
    for (int y = 0; y < size_.y; ++y) {
        for (int x = 0; x < size_.x; ++x, ++pixel)
            *pixel = change(*pixel, (Vec2(x, y) + 0.5f) / Vec2(size_));
    }
    return *this;
}

Color Canvas::at(Vec2 uv) const {
    const IVec2 place(floor(uv * Vec2(size_)));
    // Pixels lie row by row, as the constructor pushed them. The Euclidean remainder brings
    // negative places back in: -1 on a width of 256 reads column 255.
    return pixels_[static_cast<std::size_t>(rem_euclid(place.y, size_.y)) * size_.x + rem_euclid(place.x, size_.x)];
}

RgbaImage Canvas::image() const {
    return paint_image(size_.x, size_.y, [this](Vec2 uv) { return clamp(at(uv), 0.0f, 1.0f); });
}

std::vector<Vec2> star(Vec2 center, float outer_radius, float inner_radius, int points) {
    std::vector<Vec2> corners;
    for (int corner = 0; corner < 2 * points; ++corner) {
        const float angle = pi * static_cast<float>(corner) / static_cast<float>(points);
        // Angle 0 gives (0, -1), which is up because y grows downwards; even corners take the
        // outer radius.
        corners.push_back(center +
                          (corner % 2 == 0 ? outer_radius : inner_radius) * Vec2(std::sin(angle), -std::cos(angle)));
    }
    return corners;
}

} // namespace standin::art
