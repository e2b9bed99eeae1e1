#include "veldra-engine/ui/canvas.hpp"

namespace veldra::ui {
namespace {

/// Pixels that a cheaper piece must have to be worth its extra quads.
constexpr float worthwhile_area = 2048.0f;

/// The side, in pixels, of the cells in which overlaps are looked for.
constexpr float cell_size = 16.0f;

/// Standard deviations beyond which ui.frag's blur has no effect.
constexpr float blur_reach = 2.7f;

/// A border of this width leaves no hollow.
constexpr float solid = 1.0e5f;

float largest(Vec4 values) {
    return std::max({values.x, values.y, values.z, values.w});
}

float area_of(const Rect& rect) {
    return rect.empty() ? 0.0f : rect.width() * rect.height();
}

Rect moved(const Rect& rect, Vec2 by) {
    return {rect.min + by, rect.max + by};
}

/// The band of a rounded box between its upper and its lower corners.
Rect straight_band(Rect rect, Vec4 radii) {
    rect.min.y += std::ceil(std::max(radii.x, radii.y));
    rect.max.y -= std::ceil(std::max(radii.z, radii.w));
    return rect;
}

} // namespace

void Canvas::begin(Vec2 size) {
    quads_.clear();
    batch_of_quad_.clear();
    batches_.clear();
    grid_size_ = IVec2(size / cell_size) + 1;
    cells_.assign(static_cast<std::size_t>(grid_size_.x) * static_cast<std::size_t>(grid_size_.y), 0);
}

void Canvas::enter(const ComputedNode& node, std::vector<CanvasPiece>& pieces) {
    node_ = &node;
    pieces_ = &pieces;
    upright_ = node.is_upright();
}

void Canvas::place(std::span<const CanvasPiece> pieces) {
    for (const CanvasPiece& piece : pieces) {
        batch_of_quad_.push_back(batch_for(piece.on_target, piece.shading, piece.texture));
        quads_.push_back(&piece.quad);
    }
}

Canvas::Brush Canvas::brush_for(const RoundedBox& box, Vec4 color) const {
    Brush brush{.quad = {}, .origin = box.rect.center()};
    lay_brush(brush.quad, box, color);
    return brush;
}

void Canvas::lay_brush(UiQuad& quad, const RoundedBox& box, Vec4 color) const {
    const ClipRegion& clip = node_->clip;
    const Rect& cut = clip.radii == Vec4(0.0f) ? clip.rect : clip.rounded;
    const Vec2 origin = box.rect.center();
    const Vec2 on_target = node_->center + origin.x * node_->turn + origin.y * perp(node_->turn);
    quad.frame = {on_target, node_->turn};
    quad.color = color;
    quad.uv_and_half = {Vec2(0.0f), box.rect.size() / 2.0f};
    quad.radii = box.radii;
    quad.clip = {cut.center(), cut.size() / 2.0f};
    quad.clip_radii = clip.radii;
}

void Canvas::fill(const RoundedBox& box, Vec4 color) {
    Brush brush = brush_for(box, color);
    brush.quad.detail = Vec4(solid);
    draw_box(brush, box, UiShading::Fill, UiShading::Shape);
}

void Canvas::picture(const RoundedBox& box, const TextureMapping& mapping, Vec4 tint) {
    Brush brush = brush_for(box, tint);
    brush.texture = &mapping.texture;
    brush.quad.uv_axes = mapping.axes;
    brush.quad.uv_and_half.x = mapping.at_center.x + dot(Vec2(mapping.axes.x, mapping.axes.y), brush.origin);
    brush.quad.uv_and_half.y = mapping.at_center.y + dot(Vec2(mapping.axes.z, mapping.axes.w), brush.origin);
    brush.quad.detail.x = mapping.premultiplied ? 1.0f : 0.0f;
    if (mapping.radial) return draw(brush, box.rect.inflated(1.0f), UiShading::Radial);
    draw_box(brush, box, UiShading::Picture, UiShading::ShapePicture);
}

void Canvas::border(const RoundedBox& box, Vec4 widths, Vec4 color) {
    Brush brush = brush_for(box, color);
    brush.quad.detail = widths;
    const Rect inside{box.rect.min + Vec2(widths.x, widths.y), box.rect.max - Vec2(widths.z, widths.w)};
    const Rect hollow = inside.intersection(straight_band(box.rect, box.radii)).inflated(-1.0f);
    draw_around(brush, box.rect.inflated(1.0f), hollow, UiShading::Shape);
}

void Canvas::shadow(const RoundedBox& box, float deviation, Vec4 color, const Rect& hidden) {
    Brush brush = brush_for(box, color);
    brush.quad.detail.x = deviation;
    const float reach = std::ceil(deviation * blur_reach);
    const Rect area = box.rect.inflated(reach);
    if (area_of(hidden) >= worthwhile_area) return draw_around(brush, area, hidden, UiShading::Shadow);

    // Deep inside, the blur has nothing left to mix in.
    Rect core = box.rect.inflated(-reach - std::max(largest(box.radii), deviation));
    core = moved({glm::ceil(core.min + node_->center), glm::floor(core.max + node_->center)}, -node_->center);
    if (!upright_ || area_of(core) < worthwhile_area) return draw(brush, area, UiShading::Shadow);
    draw_around(brush, area, core, UiShading::Shadow);
    fill({core}, color);
}

void Canvas::glyph(const Rect& area, const Handle<Image>& page, Vec2 uv, float uv_per_pixel, Vec4 color) {
    // Off the pixel grid, as when turned or cast as a shadow, filtering spreads a glyph by half a pixel.
    const bool on_grid = upright_ && glm::fract(area.min + node_->center) == Vec2(0.0f);
    // Texts have many glyphs, so each is laid straight into its piece, without a brush of its own.
    CanvasPiece* piece = add_piece(on_grid ? area : area.inflated(0.5f), area.center(),
                                   upright_ && !touches_round_clip(area) ? UiShading::Glyph : UiShading::ShapeGlyph);
    if (!piece) return;
    lay_brush(piece->quad, {area}, color);
    piece->texture = page;
    piece->quad.uv_axes = {uv_per_pixel, 0.0f, 0.0f, uv_per_pixel};
    piece->quad.uv_and_half = {uv + area.size() / 2.0f * uv_per_pixel, area.size() / 2.0f};
}

bool Canvas::touches_round_clip(const Rect& area) const {
    const ClipRegion& clip = node_->clip;
    if (clip.radii == Vec4(0.0f)) return false;
    const Rect on_target = moved(area, node_->center);
    const Rect clear = clip.rounded.inflated(-largest(clip.radii));
    return (on_target.min.x < clear.min.x || on_target.max.x > clear.max.x) &&
           (on_target.min.y < clear.min.y || on_target.max.y > clear.max.y);
}

/// An upright box lies on whole pixels, so only its round corners, and those of its clip, need the `rounded` shading.
void Canvas::draw_box(const Brush& brush, const RoundedBox& box, UiShading plain, UiShading rounded) {
    if (!upright_) return draw(brush, box.rect.inflated(1.0f), rounded);
    Rect band = straight_band(box.rect, box.radii);
    if (touches_round_clip(box.rect)) {
        band = band.intersection(moved(straight_band(node_->clip.rounded, node_->clip.radii), -node_->center));
    }
    if (band != box.rect && area_of(band) < worthwhile_area) return draw(brush, box.rect, rounded);
    draw(brush, {box.rect.min, {box.rect.max.x, band.min.y}}, rounded);
    draw(brush, {{box.rect.min.x, band.max.y}, box.rect.max}, rounded);
    draw(brush, band, plain);
}

void Canvas::draw_around(const Brush& brush, const Rect& area, const Rect& hole, UiShading shading) {
    const Rect gap = area.intersection(hole);
    if (!upright_ || area_of(gap) < worthwhile_area) return draw(brush, area, shading);
    draw(brush, {area.min, {area.max.x, gap.min.y}}, shading);
    draw(brush, {{area.min.x, gap.min.y}, {gap.min.x, gap.max.y}}, shading);
    draw(brush, {{gap.max.x, gap.min.y}, {area.max.x, gap.max.y}}, shading);
    draw(brush, {{area.min.x, gap.max.y}, area.max}, shading);
}

void Canvas::draw(const Brush& brush, Rect area, UiShading shading) {
    CanvasPiece* piece = add_piece(area, brush.origin, shading);
    if (!piece) return;
    const Vec4 placed = piece->quad.area;
    piece->quad = brush.quad;
    piece->quad.area = placed;
    if (brush.texture) piece->texture = *brush.texture;
}

CanvasPiece* Canvas::add_piece(Rect area, Vec2 origin, UiShading shading) {
    // A turned quad is clipped by the shader instead, and may reach anywhere in the circle about the node's centre.
    const Rect reach = upright_ ? moved(area, node_->center)
                                : Rect{node_->center, node_->center}.inflated(length(glm::max(-area.min, area.max)));
    const Rect on_target = reach.intersection(node_->clip.rect);
    if (area.empty() || on_target.empty()) return nullptr;
    if (upright_) area = moved(on_target, -node_->center);

    CanvasPiece& piece = pieces_->emplace_back(UiQuad{}, on_target, shading);
    piece.quad.area = {area.min - origin, area.max - origin};
    return &piece;
}

std::uint32_t Canvas::batch_for(const Rect& on_target, UiShading shading, const Handle<Image>& texture) {
    const IVec2 first(on_target.min / cell_size);
    const IVec2 end(glm::ceil(on_target.max / cell_size));
    // Most pieces are glyphs, which cover a cell or four: the rows are walked by pointer.
    const std::ptrdiff_t stride = grid_size_.x;
    const std::ptrdiff_t width = end.x - first.x;
    const std::ptrdiff_t rows = end.y - first.y;
    std::uint32_t* const top = cells_.data() + std::ptrdiff_t{first.y} * stride + first.x;
    // Each row's start is taken from the top, never a step past the last row: that would point beyond the grid.
    const auto row_at = [&](std::ptrdiff_t y) { return top + y * stride; };

    std::uint32_t batch = 0;
    for (std::ptrdiff_t y = 0; y < rows; ++y) {
        const std::uint32_t* const row = row_at(y);
        for (std::ptrdiff_t x = 0; x < width; ++x)
            batch = std::max(batch, row[x]);
    }
    while (batch < batches_.size() && (batches_[batch].shading != shading || batches_[batch].texture != texture))
        ++batch;
    if (batch == batches_.size()) batches_.push_back({shading, texture});
    ++batches_[batch].count;
    for (std::ptrdiff_t y = 0; y < rows; ++y)
        std::fill_n(row_at(y), width, batch);
    return batch;
}

void Canvas::finish(UiDrawList& list) const {
    list.batches.clear();
    std::uint32_t first = 0;
    for (const Batch& batch : batches_) {
        list.batches.push_back({.shading = batch.shading, .texture = batch.texture, .first = first});
        first += batch.count;
    }
    list.quads.resize(quads_.size());
    for (std::size_t i = 0; i < quads_.size(); ++i) {
        UiBatch& batch = list.batches[batch_of_quad_[i]];
        list.quads[batch.first + batch.count++] = *quads_[i];
    }
}

} // namespace veldra::ui
