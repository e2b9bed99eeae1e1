#pragma once

#include "veldra-engine/ecs/entity.hpp"
#include "veldra-engine/ui/flexbox.hpp"
#include "veldra-engine/ui/node.hpp"
#include "veldra-engine/ui/text_block.hpp"

#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace veldra::ui {

/// What a root is laid out against.
struct Surface {
    /// No entity when nothing draws the root.
    Entity camera;
    Vec2 size{0.0f};
    /// Physical pixels for each logical one.
    float scale = 1.0f;
    bool takes_pointer = false;

    bool operator==(const Surface&) const = default;
};

struct Root {
    Entity entity;
    Surface surface;

    bool operator==(const Root&) const = default;
};

/// The components of a node as they are now. The pointers are null for those it lacks.
struct NodeState {
    const Style& style;
    Visibility visibility;
    const Text* text;
    const ImageNode* image;
    /// The size of the image's picture; zero while there is none.
    Vec2 picture_size;
    float scroll;
};

/// What a node's border encloses, and the radii of that. It ends on whole pixels, under a fractional border's last one.
Rect inside_border(const ComputedNode& node);
Vec4 inner_radii(const ComputedNode& node);

using NodeId = flex::BoxId;
inline constexpr NodeId no_node = flex::no_box;

/// A node as last seen, and what was worked out for it.
struct Node {
    Entity entity;
    std::uint64_t spawn_number = 0;
    /// Rises whenever the style, the text or the image is taken over anew. No two nodes of a tree share one, even
    /// after it has been built again, so that what was painted for one revision is that node's as it is.
    std::uint64_t revision = 0;
    NodeId parent = no_node;
    /// One past the last node below this one.
    NodeId end = 0;
    std::uint32_t root = 0;

    Style style;
    Visibility visibility = Visibility::Inherited;
    std::optional<Text> text;
    std::optional<ImageNode> image;
    /// The part of the picture that is shown, in its pixels.
    Vec2 source_size{0.0f};
    Vec2 picture_size{0.0f};
    float scroll = 0.0f;
    /// A `TextBlock` when there is a text.
    std::unique_ptr<flex::Content> content;

    ComputedNode computed;
    bool displayed = false;
    /// The top left corner before rounding, translation and rotation.
    Vec2 origin{0.0f};
    /// The centre after rounding, but before translation and rotation.
    Vec2 resting_center{0.0f};
    ClipRegion children_clip;

    bool blocks_pointer() const;
};

/// Resource: a mirror of the interface's entities, depth first, with everything that layout remembers between frames.
/// Comparing with it tells a real change from a mere write.
class NodeTree {
public:
    /// Starts over with no nodes; `append` and `close` then walk each of the roots.
    void reset(std::vector<Root> roots);
    NodeId append(Entity entity, std::uint64_t spawn_number, NodeId parent, std::uint32_t root, const NodeState& state);
    void close(NodeId id) { nodes_[id].end = static_cast<NodeId>(nodes_.size()); }

    /// Takes over whatever differs.
    void update(NodeId id, const NodeState& state);

    /// Drops all nodes, since their glyphs belong to the old fonts.
    void set_typefaces(const Typefaces& typefaces);

    /// Brings `Node::computed` and the painting order up to date. False when they were already.
    bool lay_out();
    /// The nodes that the last `lay_out` placed anew, as ranges of ids one past another: all of them, or those within
    /// the nodes that changed, or within the absolute boxes that hold the changes. No other node's `computed` changed.
    std::span<const std::pair<NodeId, NodeId>> placed() const { return placed_; }

    /// Whether anything visible may have changed since this was last asked.
    bool take_needs_paint() { return std::exchange(needs_paint_, false); }

    NodeId find(Entity entity) const;
    const std::vector<Root>& roots() const { return roots_; }
    std::span<const Node> nodes() const { return nodes_; }
    const Surface& surface(const Node& node) const { return roots_[node.root].surface; }
    const flex::Placement& placement(NodeId id) const { return boxes_.placement(id); }
    const TextShaper& shaper() const { return *shaper_; }

    /// The visible nodes, back to front.
    std::span<const NodeId> painting_order() const { return painting_order_; }

private:
    bool update_content(Node& node, const NodeState& state);
    /// Notes that painting reads something new of the node.
    void revise(Node& node);
    flex::BoxStyle box_style(const Node& node) const;
    void place(NodeId id);
    void stack();

    std::unique_ptr<TextShaper> shaper_;
    std::vector<Root> roots_;
    std::vector<Node> nodes_;
    /// By entity index; an entry may be stale.
    std::vector<NodeId> ids_;
    flex::Tree boxes_;
    std::vector<NodeId> painting_order_;
    /// Since the last layout: absolute boxes that hold a change of layout, which the boxes outside them do not follow,
    /// and nodes whose place on the target changed otherwise. Each with all below it.
    struct Stale {
        NodeId id;
        bool boxes;
    };
    std::vector<Stale> stale_;
    std::vector<std::pair<NodeId, NodeId>> placed_;
    bool needs_layout_ = false;
    bool needs_paint_ = false;
    std::uint64_t last_revision_ = 0;
};

} // namespace veldra::ui
