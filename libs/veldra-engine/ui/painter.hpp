#pragma once

#include "veldra-engine/ui/canvas.hpp"
#include "veldra-engine/ui/glyph_atlas.hpp"
#include "veldra-engine/ui/node_tree.hpp"

#include <vector>

namespace veldra::ui {

/// Resource: paints laid-out nodes into draw lists, and keeps the pictures of their glyphs and gradients.
class Painter {
public:
    void paint(const NodeTree& tree, Assets<Image>& images, UiDrawLists& lists);

private:
    /// The colours of a gradient from end to end, as a picture one pixel high.
    struct Ramp {
        std::vector<ColorStop> stops;
        Handle<Image> image;
        bool in_use = true;
    };

    void paint_surface(const NodeTree& tree, const Surface& surface, Assets<Image>& images, UiDrawList& list);
    void paint_node(const NodeTree& tree, NodeId id, Assets<Image>& images);
    void paint_gradient(const Gradient& gradient, const RoundedBox& box, Assets<Image>& images);
    void paint_text(const Node& node, const flex::Placement& placement, Vec2 shift, Color color, Assets<Image>& images);
    void paint_glyph(const ShapedGlyph& glyph, float size, Vec2 pen, Vec2 center, Vec4 ink, Assets<Image>& images);
    const Handle<Image>& ramp(const std::vector<ColorStop>& stops, Assets<Image>& images);

    Canvas canvas_;
    GlyphAtlas atlas_;
    std::vector<Ramp> ramps_;
};

} // namespace veldra::ui
