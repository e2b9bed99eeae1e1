#pragma once

#include "veldra-engine/ui/canvas.hpp"
#include "veldra-engine/ui/glyph_atlas.hpp"
#include "veldra-engine/ui/node_tree.hpp"
#include "veldra-engine/ui/text_block.hpp"

#include <vector>

namespace veldra::ui {

/// Resource: paints laid-out nodes into draw lists, and keeps the pictures of their glyphs and gradients. A node that
/// has not changed since it was last painted hands in the pieces of that picture again.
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

    /// What a node was last painted as, and what that picture was made of besides the node's revision.
    struct Painted {
        std::uint64_t revision = 0;
        ComputedNode computed;
        flex::Placement placement;
        Vec2 origin{0.0f};
        Vec2 resting_center{0.0f};
        /// The size of the image's picture, and whether it is a render target; zero while there is none.
        UVec2 picture_size{0};
        bool picture_is_target = false;
        std::vector<Handle<Image>> ramps;
        std::vector<CanvasPiece> pieces;
        /// The last painting that showed it.
        std::uint64_t shown_in = 0;
    };

    void paint_surface(const NodeTree& tree, const Surface& surface, Assets<Image>& images, UiDrawList& list);
    /// The pieces of a node, painted anew where anything that they follow has changed.
    std::span<const CanvasPiece> pieces_of(const NodeTree& tree, NodeId id, Assets<Image>& images);
    bool is_painted_as(const Painted& painted, const NodeTree& tree, NodeId id, Assets<Image>& images);
    /// Forgets what the nodes that this painting did not show were painted as, and so lets their pictures go.
    void forget_unshown();
    void paint_node(const NodeTree& tree, NodeId id, Assets<Image>& images, Painted& painted);
    void paint_gradient(const Gradient& gradient, const Handle<Image>& colors, const RoundedBox& box);
    /// Paints the lines of `lines_`, which are those of the node's text.
    void paint_text(const Node& node, const flex::Placement& placement, Vec2 shift, Color color, Assets<Image>& images);
    void paint_glyph(const ShapedGlyph& glyph, float size, Vec2 pen, Vec2 center, Vec4 ink, Assets<Image>& images);
    const Handle<Image>& ramp(const std::vector<ColorStop>& stops, Assets<Image>& images);

    Canvas canvas_;
    GlyphAtlas atlas_;
    std::vector<Ramp> ramps_;
    /// By node id.
    std::vector<Painted> painted_;
    std::uint64_t paintings_ = 0;
    /// The lines of the text being painted.
    std::vector<TextBlock::Line> lines_;
};

} // namespace veldra::ui
