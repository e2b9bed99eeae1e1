/*
 * Turns the placed nodes into draw lists, one for each camera that draws a root. For each camera
 * it drops the nodes behind one that fills the whole target, then hands the rest to the canvas
 * from back to front. What a node draws is kept in `painted_` and reused until its revision,
 * layout, picture or gradient ramps differ. Each `paint` ends by letting go of the pieces and
 * ramps that it did not use.
 */
#include "veldra-engine/ui/painter.hpp"

#include "veldra-engine/render/image.hpp"
#include "veldra-engine/ui/node.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace veldra {

// A picture or box without area gets the whole picture, which avoids a division by zero. Otherwise
// the side that sticks out is cut: for a picture of 200 by 100 in a square box, x from 50 to 150
// is shown at full height.
Rect cover_source(Vec2 picture, Vec2 box) {
    if (picture.x <= 0.0f || picture.y <= 0.0f || box.x <= 0.0f || box.y <= 0.0f) return {Vec2(0.0f), picture};
    const float box_aspect = box.x / box.y;
    const Vec2 shown = picture.x / picture.y > box_aspect ? Vec2(picture.y * box_aspect, picture.y)
                                                          : Vec2(picture.x, picture.x / box_aspect);
    return Rect::from_center(picture * 0.5f, shown);
}

} // namespace veldra

namespace veldra::ui {
namespace {

constexpr std::uint32_t ramp_width = 512;

/// Where the copies of a text's shadow ring lie round it.
constexpr std::array<Vec2, 8> ring_directions{Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1},  Vec2{0, -1},
                                              Vec2{1, 1}, Vec2{-1, 1}, Vec2{1, -1}, Vec2{-1, -1}};

/// The standard deviation, in pixels, that gives a shadow without blur a smooth edge.
constexpr float least_blur = 0.35f;

Vec4 premultiplied(Color color) {
    const Vec4 linear = color.to_linear();
    return Vec4(Vec3(linear), 1.0f) * clamp01(linear.w);
}

/// `box` grown on all sides. Square corners stay square.
RoundedBox grown(const RoundedBox& box, float by) {
    // The sign is 0 for a square corner, which cancels the growth: grown by 4, a radius of 8
    // becomes 12 and a radius of 0 stays 0.
    return {box.rect.inflated(by), glm::max(box.radii + by, 0.0f) * glm::sign(box.radii)};
}

// A wrong yes would drop nodes that can still be seen, so a translucent fill, a rounded corner, a
// turn or one uncovered edge is enough for a no.
bool hides_everything(const Node& node, Vec2 target_size) {
    const ComputedNode& computed = node.computed;
    const Rect target{Vec2(0.0f), target_size};
    return node.style.fill.a >= 1.0f && computed.is_upright() && computed.radii == Vec4(0.0f) &&
           computed.clip.radii == Vec4(0.0f) && computed.rect().intersection(computed.clip.rect) == target;
}

void paint_shadow(Canvas& canvas, const Style& style, const RoundedBox& box, float scale) {
    const BoxShadow& shadow = style.shadow;
    RoundedBox cast = grown(box, shadow.spread * scale);
    cast.rect = Rect::from_center(shadow.offset * scale, cast.rect.size());
    if (cast.rect.empty()) return;
    const float corner = std::ceil(std::max({box.radii.x, box.radii.y, box.radii.z, box.radii.w}));
    canvas.shadow(cast, std::max(shadow.blur * scale / 2.0f, least_blur), premultiplied(shadow.color),
                  style.fill.a >= 1.0f ? box.rect.inflated(-corner) : Rect{});
}

void paint_image(Canvas& canvas, const Node& node, const Image& picture) {
    const Rect inside = inside_border(node.computed);
    const RoundedBox box{Rect::from_size(inside.min - node.computed.center, inside.size()), inner_radii(node.computed)};
    if (box.rect.empty()) return;
    const Vec2 picture_size(picture.size());
    const Rect source = node.image->cover ? cover_source(picture_size, box.rect.size())
                                          : node.image->source.value_or(Rect{Vec2(0.0f), picture_size});
    // One pixel of the box spans this share of the picture: 0.02 for the full width across 50
    // pixels. `at_center` belongs to the node's centre, not the box's: if uneven borders push the
    // box 2 pixels right, it is 0.5 - 2 * 0.02 = 0.46.
    const Vec2 uv_per_pixel = source.size() / picture_size / box.rect.size();
    canvas.picture(box,
                   {.texture = node.image->image,
                    .at_center = source.center() / picture_size - box.rect.center() * uv_per_pixel,
                    .axes = {uv_per_pixel.x, 0.0f, 0.0f, uv_per_pixel.y},
                    .premultiplied = picture.is_render_target},
                   premultiplied(node.image->tint));
}

Image ramp_picture(const std::vector<ColorStop>& stops) {
    std::vector<std::uint8_t> pixels;
    for (std::uint32_t x = 0; x < ramp_width; ++x) {
        const auto bytes = gradient_color(stops, 100.0f * (static_cast<float>(x) + 0.5f) / ramp_width).to_srgb8();
        pixels.insert(pixels.end(), bytes.begin(), bytes.end());
    }
    return Image::rgba8(ramp_width, 1, std::move(pixels));
}

/// Whether a line of a long, scrolled text can be skipped without looking at its glyphs.
bool is_clipped_away(const Node& node, float baseline, float line_height) {
    // The baseline belongs to the node's resting place, so its shift is added before the
    // comparison with the clip. Tall glyphs get some room: with lines of 20 pixels and a clip from
    // 100 to 300, baselines from 80 to 340 are kept.
    const ComputedNode& computed = node.computed;
    const float y = baseline + computed.center.y - node.resting_center.y;
    return computed.is_upright() &&
           (y + line_height < computed.clip.rect.min.y || y - 2.0f * line_height > computed.clip.rect.max.y);
}

/// The width that a text's lines are broken to.
float text_width(const flex::Placement& placement) {
    return std::max(placement.size.x - placement.border.sum().x - placement.padding.sum().x, 0.0f);
}

float share_before(TextAlign align) {
    return align == TextAlign::Center ? 0.5f : align == TextAlign::Right ? 1.0f : 0.0f;
}

} // namespace

void Painter::paint(const NodeTree& tree, Assets<Image>& images, UiDrawLists& lists) {
    // The glyphs that earlier pictures show are gone.
    if (atlas_.trim()) painted_.clear();
    painted_.resize(tree.nodes().size());
    ++paintings_;
    std::vector<Entity> cameras;
    for (const Root& root : tree.roots()) {
        const Entity camera = root.surface.camera;
        if (!camera || std::ranges::find(cameras, camera) != cameras.end()) continue;
        cameras.push_back(camera);
        if (lists.lists.size() < cameras.size()) lists.lists.emplace_back();
        paint_surface(tree, root.surface, images, lists.lists[cameras.size() - 1]);
    }
    lists.lists.resize(cameras.size());
    forget_unshown();

    // `ramp` marks what this painting asks for, and the marks are cleared for the next one, so a
    // ramp that goes unasked for through a whole painting is dropped.
    std::erase_if(ramps_, [](const Ramp& ramp) { return !ramp.in_use; });
    for (Ramp& ramp : ramps_)
        ramp.in_use = false;
}

void Painter::paint_surface(const NodeTree& tree, const Surface& surface, Assets<Image>& images, UiDrawList& list) {
    list.camera = surface.camera;
    list.covers_target = false;
    std::vector<NodeId> seen;
    for (const NodeId id : tree.painting_order()) {
        const Node& node = tree.nodes()[id];
        if (tree.surface(node).camera != surface.camera) continue;
        if (hides_everything(node, surface.size)) {
            list.covers_target = true;
            seen.clear();
        }
        seen.push_back(id);
    }

    canvas_.begin(surface.size);
    for (const NodeId id : seen)
        canvas_.place(pieces_of(tree, id, images));
    canvas_.finish(list);
}

std::span<const CanvasPiece> Painter::pieces_of(const NodeTree& tree, NodeId id, Assets<Image>& images) {
    Painted& painted = painted_[id];
    // The stamp is set for reused pieces too, or `forget_unshown` would throw them away.
    painted.shown_in = paintings_;
    if (!is_painted_as(painted, tree, id, images)) paint_node(tree, id, images, painted);
    return painted.pieces;
}

void Painter::forget_unshown() {
    // A node's id passes to another node when the tree is built anew, and one that is hidden, or not yet laid out, is
    // not painted: what an id last showed held its pictures, such as the title's cover through every race.
    for (Painted& painted : painted_) {
        if (painted.shown_in != paintings_ && !(painted.pieces.empty() && painted.ramps.empty())) painted = Painted{};
    }
}

bool Painter::is_painted_as(const Painted& painted, const NodeTree& tree, NodeId id, Assets<Image>& images) {
    const Node& node = tree.nodes()[id];
    const Image* picture = node.image ? images.get(node.image->image) : nullptr;
    // The revision covers the style, the text and the image component, while `computed` carries
    // the scale as `inverse_scale`. The picture itself lives outside the node, so its size and
    // kind are compared apart; a missing one counts as size 0.
    const bool same = painted.revision == node.revision && painted.computed == node.computed &&
                      painted.origin == node.origin && painted.resting_center == node.resting_center &&
                      painted.placement == tree.placement(id) &&
                      painted.picture_size == (picture ? picture->size() : UVec2(0)) &&
                      painted.picture_is_target == (picture && picture->is_render_target);
    if (!same) return false;
    // The ramps that its gradients showed must still be theirs, and stay in use.
    for (std::size_t index = 0; index < painted.ramps.size(); ++index) {
        // Calling `ramp` also marks the ramp as in use; without that, `paint` would drop it while
        // the node still shows it. The index fits because an equal revision means the same
        // gradients in the same order.
        if (ramp(node.style.gradients[index].stops, images) != painted.ramps[index]) return false;
    }
    return true;
}

void Painter::paint_node(const NodeTree& tree, NodeId id, Assets<Image>& images, Painted& painted) {
    const Node& node = tree.nodes()[id];
    const Style& style = node.style;
    const float scale = tree.surface(node).scale;
    const RoundedBox box{Rect::from_center(Vec2(0.0f), node.computed.size), node.computed.radii};
    const Image* picture = node.image ? images.get(node.image->image) : nullptr;
    painted.revision = node.revision;
    painted.computed = node.computed;
    painted.placement = tree.placement(id);
    painted.origin = node.origin;
    painted.resting_center = node.resting_center;
    painted.picture_size = picture ? picture->size() : UVec2(0);
    painted.picture_is_target = picture && picture->is_render_target;
    painted.ramps.clear();
    painted.pieces.clear();
    // From here on the canvas writes into `painted.pieces`, which therefore had to be emptied
    // first. The order of the calls below is that of the layers, from the shadow at the back to
    // the text in front.
    canvas_.enter(node.computed, painted.pieces);

    if (!box.rect.empty()) {
        if (style.shadow.color.a > 0.0f) paint_shadow(canvas_, style, box, scale);
        if (style.fill.a > 0.0f) canvas_.fill(box, premultiplied(style.fill));
        for (const Gradient& gradient : style.gradients)
            paint_gradient(gradient, painted.ramps.emplace_back(ramp(gradient.stops, images)), box);
        if (node.image && node.image->tint.a > 0.0f && picture) paint_image(canvas_, node, *picture);
        if (style.border_color.a > 0.0f && node.computed.border != Vec4(0.0f)) {
            canvas_.border(box, node.computed.border, premultiplied(style.border_color));
        }
        if (const Outline& outline = style.outline; outline.color.a > 0.0f && outline.width > 0.0f) {
            // Growing by offset and width together leaves the offset as a gap: 2 and 3 at a scale
            // of 1.5 reach 3 + 4.5 = 7.5 pixels out, with the inner edge 3 pixels from the box.
            canvas_.border(grown(box, std::round(outline.offset * scale) + outline.width * scale),
                           Vec4(outline.width * scale), premultiplied(outline.color));
        }
    }
    // Text stands outside the test for an empty box, so it can show where its node has no size.
    // The cast holds because `update_content` makes a `TextBlock` whenever there is a text.
    if (node.text) {
        // Every copy of the text breaks into the same lines.
        const auto& block = static_cast<const TextBlock&>(*node.content);
        lines_.clear();
        block.for_each_line(text_width(tree.placement(id)),
                            [&](const TextBlock::Line& line) { lines_.push_back(line); });
        const TextStyle& look = node.text->style;
        const TextShadow shadow = look.shadow ? *look.shadow : tree.shaper().shadow(look.role);
        // A text that fades out takes its shadow along.
        const Color shade = shadow.color.faded(look.color.a);
        if (shadow.ring > 0.0f) {
            // Whole pixels, so that the copies reuse the glyphs of the atlas.
            const float ring = std::max(std::round(shadow.ring * scale), 1.0f);
            for (const Vec2& direction : ring_directions)
                paint_text(node, tree.placement(id), direction * ring, shade, images);
        }
        paint_text(node, tree.placement(id), shadow.offset * scale, shade, images);
        paint_text(node, tree.placement(id), Vec2(0.0f), look.color, images);
    }
}

void Painter::paint_gradient(const Gradient& gradient, const Handle<Image>& colors, const RoundedBox& box) {
    const Vec2 size = box.rect.size();
    if (gradient.shape == Gradient::Shape::Radial) {
        // The ramp runs from 0 at the gradient's centre to 1 a radius away. In a box of 200 by
        // 100, a radius of 0.5 gives 1/100 and 1/50 per pixel. The lower limit of one pixel keeps
        // a radius of zero from dividing by zero.
        const Vec2 per_pixel = 1.0f / glm::max(gradient.radius * size, 1.0f);
        const Vec2 at_center = (0.5f - gradient.center) * size * per_pixel;
        const Vec4 axes{per_pixel.x, 0.0f, 0.0f, per_pixel.y};
        return canvas_.picture(box, {.texture = colors, .at_center = at_center, .axes = axes, .radial = true},
                               Vec4(1.0f));
    }
    // As in CSS, the line is just long enough for two corners to get the first and the last colour.
    const Vec2 direction{std::sin(gradient.angle), -std::cos(gradient.angle)};
    // An angle of 0 points up and a quarter turn points right. In a box 200 wide the quarter turn
    // gives 1/200 per pixel, so from 0.5 in the middle the ramp reaches 0 at the left edge and 1
    // at the right.
    const Vec4 axes{direction / dot(glm::abs(direction), size), 0.0f, 0.0f};
    canvas_.picture(box, {.texture = colors, .at_center = Vec2(0.5f), .axes = axes}, Vec4(1.0f));
}

// Nodes with equal stops share one picture. The reference points into `ramps_` and may dangle once
// another ramp is added, so callers copy or compare it at once.
const Handle<Image>& Painter::ramp(const std::vector<ColorStop>& stops, Assets<Image>& images) {
    const auto found = std::ranges::find(ramps_, stops, &Ramp::stops);
    if (found == ramps_.end()) return ramps_.emplace_back(Ramp{stops, images.add(ramp_picture(stops))}).image;
    found->in_use = true;
    return found->image;
}

void Painter::paint_text(const Node& node, const flex::Placement& placement, Vec2 shift, Color color,
                         Assets<Image>& images) {
    if (color.a <= 0.0f) return;
    const auto& block = static_cast<const TextBlock&>(*node.content);
    const Vec4 ink = premultiplied(color);
    const float width = text_width(placement);

    // The pen starts where layout put the text before its box was rounded; only baselines are snapped to pixels.
    Vec2 start = node.origin + placement.border.before + placement.padding.before + Vec2(0.0f, *block.baseline());
    for (const TextBlock::Line& line : lines_) {
        // A line of 60 in a width of 100 is indented by 20 when centred and by 40 when aligned
        // right. One that is wider than the box starts at the left whatever its alignment.
        const float indent = std::max(width - line.width, 0.0f) * share_before(node.text->style.align);
        // `start.y` itself stays unrounded so that fractions do not add up: from 10, lines of 18.4
        // fall on 10, 28 and 47. It moves on before the test below, or a skipped line would pull
        // the following ones up.
        Vec2 pen = Vec2(start.x + indent, std::round(start.y)) + shift;
        start.y += block.line_height();
        if (is_clipped_away(node, pen.y, block.line_height())) continue;
        for (const ShapedGlyph& glyph : line.glyphs) {
            if (!glyph.is_space) paint_glyph(glyph, block.size(), pen, node.resting_center, ink, images);
            pen.x += block.advance(glyph);
        }
    }
}

void Painter::paint_glyph(const ShapedGlyph& glyph, float size, Vec2 pen, Vec2 center, Vec4 ink,
                          Assets<Image>& images) {
    constexpr float uv_per_pixel = 1.0f / GlyphAtlas::page_size;
    const Vec2 at = pen + glyph.offset * size;
    // The whole pixel places the glyph, and the fraction left over goes to the atlas: 12.3 gives
    // 12 and 0.3. A shift by whole pixels, as in the shadow ring, keeps that fraction and so asks
    // for the same glyph.
    const Vec2 pixel{std::floor(at.x), at.y};
    const AtlasGlyph drawn = atlas_.find(images, *glyph.face, glyph.index, size, at.x - pixel.x);
    if (drawn.size.x == 0.0f) return;
    canvas_.glyph(Rect::from_size(pixel + drawn.offset - center, drawn.size), atlas_.page(drawn.page),
                  drawn.corner * uv_per_pixel, uv_per_pixel, ink);
}

} // namespace veldra::ui
