/*
 * Draws three pictures from shapes and writes them as PNG files into the folder named on the
 * command line. Letters are first gathered as pieces in pixel coordinates, then painted in several
 * passes over one canvas, from the shadow up to the gold face, so that the lower passes stay
 * visible as outlines. The finished title is used twice: saved by itself, and stamped under the
 * emblem for the loading picture. The loading picture and the icon share the emblem routine.
 */
#include "standin/art/canvas.hpp"
#include "ui/palette.hpp"
#include "veldra-base/files.hpp"

#include <cmath>
#include <cstdio>
#include <vector>

// The game's title logo, loading logo and window icon, drawn from shapes.

namespace {

using namespace standin::art;
using veldra::Rect;
using veldra::Vec2;

using Outline = std::vector<Vec2>;

Color color_of(veldra::Color color) {
    return {color.r, color.g, color.b, color.a};
}

const Color gold = color_of(halvoria::palette::gold);
const Color gold_edge = color_of(halvoria::palette::gold_edge);
const Color ink = color_of(halvoria::palette::ink);
const Color navy = color_of(halvoria::palette::navy);
const Color indigo = color_of(halvoria::palette::indigo);
const Color cyan = color_of(halvoria::palette::cyan);
const Color pale_cyan = color_of(halvoria::palette::pale_cyan);
const Color off_white = color_of(halvoria::palette::off_white);

/// One piece of a letter in pixels: a filled outline, or a line of the letters' stroke width.
struct Piece {
    Outline points;
    bool line = false;
};

/// Lays letters out in pixels on a canvas of a given size, and paints them.
class Lettering {
public:
    static constexpr float top = 22;
    static constexpr float bottom = 176;
    static constexpr float stroke = 34;
    static constexpr float height = bottom - top;

    explicit Lettering(Vec2 size) : size_(size) {}

    void bar(float x, float y, float width, float bar_height) {
        add({{x, y}, {x + width, y}, {x + width, y + bar_height}, {x, y + bar_height}});
    }
    /// A stroke from the top edge at `from_x` to the bottom edge at `to_x`.
    void slant(float from_x, float to_x) {
        add({{from_x, top}, {from_x + stroke, top}, {to_x + stroke, bottom}, {to_x, bottom}});
    }
    void line(Outline points) { pieces_.push_back({std::move(points), true}); }

    void h(float x, float width) {
        bar(x, top, stroke, height);
        bar(x + width - stroke, top, stroke, height);
        bar(x, top + height * 0.44f, width, stroke * 0.85f);
    }
    void a(float x, float width) {
        const float apex = x + (width - stroke) / 2;
        slant(apex, x);
        slant(apex, x + width - stroke);
        bar(x + width * 0.24f, top + height * 0.62f, width * 0.52f, stroke * 0.8f);
    }
    void l(float x, float width) {
        bar(x, top, stroke, height);
        bar(x, bottom - stroke, width, stroke);
    }
    void v(float x, float width) {
        const float foot = x + (width - stroke) / 2;
        slant(x, foot);
        slant(x + width - stroke, foot);
    }
    void o(float x, float width) {
        const Vec2 middle(x + width / 2, top + height / 2);
        const Vec2 radii((width - stroke) / 2, (height - stroke) / 2);
        line(squircle(middle, radii));
    }
    // The bowl is one open path that leaves the stem, turns through half a circle and comes back;
    // both of its round ends lie within the stem.
    void r(float x, float width) {
        bar(x, top, stroke, height);
        const float bowl = height * 0.56f;
        const float turn = (bowl - stroke) / 2;
        const Vec2 start(x + stroke / 2, top + stroke / 2);
        // For a width of 118, `turn` is 26.12 and the straight part ends at x + 74.88. The arc
        // then reaches x + 101, and half a stroke more lands on x + 118.
        const float straight = x + width - stroke / 2 - turn;
        Outline path{start, {straight, start.y}};
        // Steps 0 and 12 are left out because the straight points before and after the arc already
        // stand there.
        for (int step = 1; step < 12; ++step) {
            const float angle = -veldra::pi / 2 + veldra::pi * static_cast<float>(step) / 12;
            path.push_back({straight + std::cos(angle) * turn, start.y + turn + std::sin(angle) * turn});
        }
        path.push_back({straight, start.y + 2 * turn});
        path.push_back({start.x, start.y + 2 * turn});
        line(std::move(path));
        add({{x + width * 0.38f, top + bowl - stroke},
             {x + width * 0.38f + stroke * 1.1f, top + bowl - stroke},
             {x + width, bottom},
             {x + width - stroke * 1.1f, bottom}});
    }
    void i(float x) { bar(x, top, stroke, height); }

    /// Each piece in `paint`, grown by `grow` pixels, moved by `offset` pixels.
    void paint(Canvas& canvas, const Paint& paint, float grow, Vec2 offset = {}, float soft = 0) const {
        for (const Piece& piece : pieces_) {
            Outline points;
            // Positions are divided per axis, but the lengths below by the height, as the canvas
            // measures them: a stroke of 34 on 208 pixels becomes 0.163.
            for (const Vec2& point : piece.points)
                points.push_back((point + offset) / size_);
            const Edge edge{.soft = soft / size_.y, .grow = grow / size_.y};
            if (piece.line) {
                canvas.stroke(points, stroke / size_.y, paint, edge);
            } else {
                canvas.polygon(points, paint, edge);
            }
        }
    }

private:
    void add(Outline points) { pieces_.push_back({std::move(points), false}); }

    /// A closed, squarish ring through the middle of the letter's stroke.
    static Outline squircle(Vec2 middle, Vec2 radii) {
        constexpr int steps = 64;
        Outline points;
        // The end is included so that the last point falls on the first; the canvas doesn't close
        // a stroked path.
        for (int step = 0; step <= steps; ++step) {
            const float angle = veldra::tau * static_cast<float>(step) / steps;
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            // A power below 1 pushes the diagonals outwards: at 45 degrees 0.707 becomes 0.81. It
            // is taken of the absolute value, since a negative base would give NaN, and the sign
            // is put back afterwards.
            points.push_back(middle + radii * Vec2(std::copysign(std::pow(std::abs(c), 0.6f), c),
                                                   std::copysign(std::pow(std::abs(s), 0.6f), s)));
        }
        return points;
    }

    // `paint` divides by this, so the canvas it is given needs the same proportions.
    Vec2 size_;
    std::vector<Piece> pieces_;
};

Canvas title_logo() {
    const Vec2 size(1232, 208);
    Lettering word(size);
    constexpr float gap = 26;
    const float widths[] = {118, 136, 96, 136, 140, 118, Lettering::stroke, 136};
    float total = gap * 7;
    for (const float width : widths)
        total += width;
    // The widths add up to 914 and the seven gaps to 182, so 1096 pixels of lettering start at x =
    // 68 and leave the same margin on the right.
    float x = (size.x - total) / 2;
    const auto next = [&](int index) {
        const float at = x;
        x += widths[index] + gap;
        return at;
    };
    word.h(next(0), widths[0]);
    word.a(next(1), widths[1]);
    word.l(next(2), widths[2]);
    word.v(next(3), widths[3]);
    word.o(next(4), widths[4]);
    word.r(next(5), widths[5]);
    word.i(next(6));
    word.a(next(7), widths[7]);

    Canvas canvas(static_cast<int>(size.x), static_cast<int>(size.y));
    // The whole word goes down in one pass before the next begins, so no piece's outline falls
    // across another's gold. Growth of 6, 3 and 0 leaves 3 pixels of ink around 3 of the edge
    // colour.
    word.paint(canvas, with_alpha(ink, 0.55f), 6, {6, 9}, 8);
    word.paint(canvas, ink, 6);
    word.paint(canvas, gold_edge, 3);
    // The gradient is fixed to the canvas, not to a piece, so pieces match where they overlap. It
    // runs from about the letters' top (22 / 208 = 0.106) to their bottom (176 / 208 = 0.846).
    word.paint(canvas, gradient({0, 0.1f}, lit(gold, 1.25f), {0, 0.85f}, lit(gold, 0.8f)), 0);
    return canvas;
}

/// The peak with its flag, on a square canvas.
void paint_emblem(Canvas& canvas) {
    const Outline far_peak{{0.1f, 0.8f}, {0.33f, 0.46f}, {0.56f, 0.8f}};
    const Outline peak{{0.2f, 0.8f}, {0.56f, 0.3f}, {0.9f, 0.8f}};
    // The upper corners follow the slopes of `peak` and share its tip, so the two outlines have to
    // be moved together.
    const Outline snow{{0.47f, 0.43f}, {0.56f, 0.3f}, {0.65f, 0.43f}, {0.6f, 0.41f}, {0.56f, 0.46f}, {0.52f, 0.41f}};
    const Outline flag{{0.57f, 0.14f}, {0.74f, 0.18f}, {0.57f, 0.23f}};
    canvas.polygon(far_peak, gradient({0, 0.46f}, navy, {0, 0.8f}, ink));
    canvas.polygon(peak, ink, {.grow = 0.012f});
    canvas.polygon(peak, gradient({0.4f, 0.3f}, cyan, {0.7f, 0.8f}, lit(indigo, 0.9f)));
    canvas.polygon(snow, off_white);
    canvas.stroke({{0.56f, 0.31f}, {0.56f, 0.14f}}, 0.022f, gold);
    canvas.polygon(flag, ink, {.grow = 0.01f});
    canvas.polygon(flag, gradient({0.57f, 0}, gold, {0.74f, 0}, gold_edge));
}

Canvas window_icon() {
    Canvas canvas(256, 256);
    const Rect plate{{0.12f, 0.12f}, {0.88f, 0.88f}};
    // Growth rounds the corners as well as widening the plate. This one reaches from 0.02 to 0.98,
    // the next from 0.035 to 0.965, which leaves a rim of about 4 of the 256 pixels.
    canvas.rect(plate, with_alpha(cyan, 0.8f), {.grow = 0.1f});
    canvas.rect(plate, gradient({0, 0}, indigo, {0, 1}, ink), {.grow = 0.085f});
    canvas.glow({0.5f, 0.3f}, 0.45f, with_alpha(pale_cyan, 0.25f));
    paint_emblem(canvas);
    return canvas;
}

/// The emblem over the name, for the loading screen.
Canvas loading_logo(const Canvas& name) {
    Canvas emblem(512, 512);
    emblem.glow({0.5f, 0.45f}, 0.42f, with_alpha(pale_cyan, 0.3f));
    paint_emblem(emblem);
    Canvas canvas(936, 413);
    const float emblem_side = 250.0f / 413;
    // The side is a share of the height, 413, but x is a share of the width, 936, hence the
    // factor. The emblem covers 250 by 250 pixels, from x = 343 to 593.
    canvas.stamp(emblem, {{0.5f - emblem_side * 413 / 936 / 2, 0}, {0.5f + emblem_side * 413 / 936 / 2, emblem_side}});
    // Keeps the title's proportions at 900 pixels wide: about 152 pixels high, or 0.368. Its top
    // at 0.622 then clears the emblem's bottom at 0.605.
    const float name_height = 900.0f * 208 / 1232 / 413;
    return canvas.stamp(name, {{18.0f / 936, 1 - name_height - 0.01f}, {918.0f / 936, 0.99f}});
}

bool save(const Canvas& canvas, const veldra::Path& path) {
    const auto bytes = veldra::encode_png(canvas.image());
    if (!bytes || !veldra::replace_file(path, *bytes)) {
        std::fprintf(stderr, "cannot write %s\n", veldra::path_text(path).c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: halvoria-art FOLDER\n");
        return 2;
    }
    const veldra::Path folder = veldra::path_from_text(argv[1]);
    const Canvas name = title_logo();
    // `&&` ends the chain at the first failure, so the pictures after it are neither drawn nor
    // saved.
    const bool saved = save(name, folder / "title-logo.png") && save(loading_logo(name), folder / "loading-logo.png") &&
                       save(window_icon(), folder / "window-icon.png");
    return saved ? 0 : 1;
}
