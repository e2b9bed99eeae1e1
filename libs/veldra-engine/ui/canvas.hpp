#pragma once

#include "veldra-engine/ui/computed_node.hpp"
#include "veldra-engine/ui/draw_list.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace veldra::ui {

/// A rectangle with round corners, in the pixels of the node being painted, counted from its centre.
struct RoundedBox {
    Rect rect;
    Vec4 radii{0.0f};
};

/// A texture and how it lies on a node.
struct TextureMapping {
    const Handle<Image>& texture;
    Vec2 at_center;
    /// How u, and then v, change with x and y.
    Vec4 axes;
    bool premultiplied = false;
    bool radial = false;
};

/// One quad as a node paints it, before it joins a batch.
struct CanvasPiece {
    UiQuad quad;
    /// The pixels of the target that it may touch.
    Rect on_target;
    UiShading shading;
    /// Empty where the shading samples nothing.
    Handle<Image> texture;
};

/// Turns shapes into the quads of a draw list, sparing fragments and draws.
///
/// Boxes are cut into pieces, so that only corners pay for anti-aliasing and the hollow of a border costs nothing.
/// A node's shapes become pieces, which depend on nothing but the node, so that a node that has not changed can hand
/// in those of an earlier picture. A piece joins an earlier batch of its kind whenever nothing since lies under it.
class Canvas {
public:
    /// Starts an empty picture of this size.
    void begin(Vec2 size);
    /// The shapes that follow are placed, turned and clipped like this node, and their pieces go to `pieces`.
    void enter(const ComputedNode& node, std::vector<CanvasPiece>& pieces);
    /// Adds pieces to the picture, on top of all before them. They are read again by `finish`, so they must stay
    /// where they are until then.
    void place(std::span<const CanvasPiece> pieces);

    // Colours are linear and premultiplied.
    void fill(const RoundedBox& box, Vec4 color);
    void border(const RoundedBox& box, Vec4 widths, Vec4 color);
    void picture(const RoundedBox& box, const TextureMapping& mapping, Vec4 tint);
    /// `deviation` is that of the blur. `hidden` will be painted over opaquely, and may be empty.
    void shadow(const RoundedBox& box, float deviation, Vec4 color, const Rect& hidden);
    /// `uv` is at the top left corner of `area`, and grows by `uv_per_pixel`.
    void glyph(const Rect& area, const Handle<Image>& page, Vec2 uv, float uv_per_pixel, Vec4 color);

    void finish(UiDrawList& list) const;

private:
    struct Batch {
        UiShading shading;
        Handle<Image> texture;
        std::uint32_t count = 0;
    };

    /// All of a quad but its area.
    struct Brush {
        UiQuad quad;
        Vec2 origin;
        const Handle<Image>* texture = nullptr;
    };

    Brush brush_for(const RoundedBox& box, Vec4 color) const;
    /// All of a brush's quad for `box` but its texture's mapping and its detail.
    void lay_brush(UiQuad& quad, const RoundedBox& box, Vec4 color) const;
    bool touches_round_clip(const Rect& area) const;
    void draw_box(const Brush& brush, const RoundedBox& box, UiShading plain, UiShading rounded);
    void draw_around(const Brush& brush, const Rect& area, const Rect& hole, UiShading shading);
    void draw(const Brush& brush, Rect area, UiShading shading);
    /// A piece that covers `area`, a rectangle of the node's pixels, with its quad's area counted from `origin` and
    /// the rest of its quad to be filled in; none when nothing of it can be seen.
    CanvasPiece* add_piece(Rect area, Vec2 origin, UiShading shading);
    std::uint32_t batch_for(const Rect& on_target, UiShading shading, const Handle<Image>& texture);

    const ComputedNode* node_ = nullptr;
    std::vector<CanvasPiece>* pieces_ = nullptr;
    bool upright_ = true;
    /// The quads placed, in order, with their batches.
    std::vector<const UiQuad*> quads_;
    std::vector<std::uint32_t> batch_of_quad_;
    std::vector<Batch> batches_;
    /// For each cell of the target, the last batch that draws there.
    std::vector<std::uint32_t> cells_;
    IVec2 grid_size_{0};
};

} // namespace veldra::ui
