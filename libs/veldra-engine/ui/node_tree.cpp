/*
 * Keeps a flat, depth-first copy of the interface's nodes beside a matching tree of flex boxes,
 * and turns box positions into pixels on the target. `reset`, then `append` and `close` for each
 * node, build both; `update` compares a node with its components and queues what differs in
 * `stale_`. `lay_out` works through that queue, runs `place` on the affected id ranges with
 * parents before children, and lets `stack` derive the back-to-front order. A node and its box
 * share one id, so the two trees must grow in step.
 */
#include "veldra-engine/ui/node_tree.hpp"

#include <algorithm>
#include <tuple>

namespace veldra::ui {
namespace {

/// A picture asks for its own size, and gives way to anything.
class PictureContent final : public flex::Content {
public:
    explicit PictureContent(float width) : width_(width) {}

    float narrowest() const override { return 0.0f; }
    float widest() const override { return width_; }
    float height_at(float) const override { return 0.0f; }
    std::optional<float> baseline() const override { return std::nullopt; }

private:
    float width_;
};

// Percentages pass through unscaled, being shares of a parent that is measured in physical pixels
// already. An infinite or NaN value becomes `automatic`, which keeps it out of flexbox.
Length scaled(Length length, float scale) {
    if (length.unit == Length::Unit::Pixels) length.value *= scale;
    return std::isfinite(length.value) ? length : automatic;
}

Edges scaled(const Edges& edges, float scale) {
    return {scaled(edges.top, scale), scaled(edges.right, scale), scaled(edges.bottom, scale),
            scaled(edges.left, scale)};
}

/// Halves go up on both sides of zero, so that a box keeps its size as it crosses an edge of the target.
Vec2 snapped(Vec2 point) {
    // A box from -0.5 to 0.5 lands on 0 and 1 and stays one pixel wide, where `std::round` would
    // give -1 and 1.
    return glm::floor(point + 0.5f);
}

Vec2 turned(Vec2 vector, Vec2 turn) {
    return vector.x * turn + vector.y * perp(turn);
}

// Colour, alignment and shadow are left out because they move no line break: a change in them
// repaints the text without a new `TextBlock`.
bool measures_alike(const Text& a, const Text& b) {
    const auto measures = [](const Text& text) {
        return std::tie(text.value, text.style.role, text.style.size, text.style.spacing, text.style.wrap);
    };
    return measures(a) == measures(b);
}

/// Whether two styles agree in what reaches `ComputedNode` or the stack without passing through flexbox.
bool placed_alike(const Style& a, const Style& b) {
    const auto placing = [](const Style& style) {
        return std::tie(style.radius, style.overflow, style.translation, style.rotation, style.z);
    };
    return placing(a) == placing(b);
}

template <class T>
bool assign_if_different(std::optional<T>& kept, const T* current) {
    if (current ? kept == *current : !kept) return false;
    kept = current ? std::optional(*current) : std::nullopt;
    return true;
}

// The limit is half the shorter side: `fully_round` on a box of 100 by 40 gives 20 at each corner.
Vec4 fitted_radii(const Corners& corners, float scale, Vec2 size) {
    const Vec4 radii{corners.top_left, corners.top_right, corners.bottom_right, corners.bottom_left};
    return glm::clamp(radii * scale, 0.0f, std::min(size.x, size.y) / 2.0f);
}

ClipRegion clip_for_children(const ComputedNode& node, Overflow overflow) {
    ClipRegion clip = node.clip;
    if (overflow == Overflow::Visible) return clip;

    const Rect inside = inside_border(node);
    Rect cut = inside;
    if (overflow != Overflow::Clip) {
        const int open_axis = overflow == Overflow::ClipX ? 1 : 0;
        cut.min[open_axis] = -infinity;
        cut.max[open_axis] = infinity;
    }
    clip.rect = clip.rect.intersection(cut);
    // The region has room for one rounded box, so this one replaces an ancestor's, while the
    // ancestor's straight edges live on in `clip.rect`.
    if (const Vec4 radii = inner_radii(node); overflow == Overflow::Clip && radii != Vec4(0.0f)) {
        clip.rounded = inside;
        clip.radii = radii;
    }
    return clip;
}

} // namespace

Rect inside_border(const ComputedNode& node) {
    const Rect outer = node.rect();
    return {outer.min + glm::floor(Vec2(node.border.x, node.border.y)),
            outer.max - glm::floor(Vec2(node.border.z, node.border.w))};
}

// Borders run left, top, right, bottom but radii clockwise from the top left, hence the
// reordering. Each corner loses the wider of its two borders: a radius of 10 between 4 on the left
// and 2 on top leaves 6.
Vec4 inner_radii(const ComputedNode& node) {
    const Vec4 widths = glm::floor(node.border);
    const Vec4 sides{widths.x, widths.z, widths.z, widths.x};
    const Vec4 ends{widths.y, widths.y, widths.w, widths.w};
    return glm::max(node.radii - glm::max(sides, ends), 0.0f);
}

bool Node::blocks_pointer() const {
    return style.pick == Pick::Auto ? !text || style.fill.a > 0.0f : style.pick == Pick::Block;
}

// `ids_` and `last_revision_` survive: `find` checks old entries itself, and numbers that go on
// rising keep revisions unique across rebuilds.
void NodeTree::reset(std::vector<Root> roots) {
    roots_ = std::move(roots);
    nodes_.clear();
    boxes_.clear();
    painting_order_.clear();
    stale_.clear();
    needs_layout_ = needs_paint_ = true;
}

void NodeTree::set_typefaces(const Typefaces& typefaces) {
    reset({});
    shaper_ = std::make_unique<TextShaper>(typefaces);
}

// The parent must have been appended already, and `root` must index `roots_`, since the scale is
// read through it. `end` stays 0 until `close`, and `lay_out` needs it set.
NodeId NodeTree::append(Entity entity, std::uint64_t spawn_number, NodeId parent, std::uint32_t root,
                        const NodeState& state) {
    Node& node = nodes_.emplace_back();
    node.entity = entity;
    node.spawn_number = spawn_number;
    node.parent = parent;
    node.root = root;
    revise(node);
    node.style = state.style;
    node.visibility = state.visibility;
    node.scroll = state.scroll;
    update_content(node, state);

    if (ids_.size() <= entity.index) ids_.resize(entity.index + 1, no_node);
    return ids_[entity.index] = boxes_.add(parent, box_style(node), node.content.get());
}

NodeId NodeTree::find(Entity entity) const {
    const NodeId id = entity.index < ids_.size() ? ids_[entity.index] : no_node;
    return id < nodes_.size() && nodes_[id].entity == entity ? id : no_node;
}

// Each comparison has to read the old value before it is overwritten. `blocked` comes first
// because `update_content` may replace the text it depends on.
void NodeTree::update(NodeId id, const NodeState& state) {
    Node& node = nodes_[id];
    const bool blocked = node.blocks_pointer();
    const bool resized = update_content(node, state);
    const bool restyled = node.style != state.style;
    bool replaced = !placed_alike(node.style, state.style);
    if (restyled) {
        revise(node);
        node.style = state.style;
    }
    if (resized || restyled) {
        // A style can differ in something flexbox does not see, such as its fill; the boxes then
        // compare equal and no new layout is queued.
        const flex::BoxStyle box = box_style(node);
        if (resized || box != boxes_.style(id))
            stale_.push_back({boxes_.replace_within(id, box, node.content.get()), true});
    }
    replaced |= node.visibility != state.visibility || node.scroll != state.scroll || blocked != node.blocks_pointer();
    if (replaced) stale_.push_back({id, false});
    node.visibility = state.visibility;
    node.scroll = state.scroll;
}

/// Takes over the text and the image. True when they may measure differently now.
bool NodeTree::update_content(Node& node, const NodeState& state) {
    const Vec2 source_size = state.image && state.image->source ? state.image->source->size() : state.picture_size;
    const bool same_text = state.text ? node.text && measures_alike(*node.text, *state.text) : !node.text;
    const bool resized = !same_text || source_size != node.source_size;

    const bool new_text = assign_if_different(node.text, state.text);
    const bool new_image = assign_if_different(node.image, state.image) || node.picture_size != state.picture_size;
    if (new_text || new_image) revise(node);
    node.picture_size = state.picture_size;
    node.source_size = source_size;
    if (!resized) return false;

    const float scale = surface(node).scale;
    // Until `replace_within` runs, the box still points to the content destroyed here, so `update`
    // must act on a true result even if the box style is the same.
    node.content = nullptr;
    if (node.text) {
        node.content = std::make_unique<TextBlock>(*shaper_, *node.text, scale);
    } else if (node.image) {
        // Only a width is asked for; the height follows from the ratio that `box_style` sets.
        node.content = std::make_unique<PictureContent>(source_size.x * scale);
    }
    return true;
}

void NodeTree::revise(Node& node) {
    needs_paint_ = true;
    node.revision = ++last_revision_;
}

flex::BoxStyle NodeTree::box_style(const Node& node) const {
    const Style& style = node.style;
    const float scale = surface(node).scale;
    // With the ratio, a picture of 200 by 100 given a width of 50 becomes 25 high. It is withheld
    // when width and height are both set, or top and bottom both are, since those may fix the size
    // already.
    const bool takes_picture_ratio = style.aspect_ratio <= 0.0f && node.source_size.y > 0.0f && !node.text &&
                                     (style.width.is_auto() || style.height.is_auto()) &&
                                     (style.top.is_auto() || style.bottom.is_auto());
    return {
        .display = style.display,
        .absolute = style.absolute,
        .left = scaled(style.left, scale),
        .top = scaled(style.top, scale),
        .right = scaled(style.right, scale),
        .bottom = scaled(style.bottom, scale),
        .width = scaled(style.width, scale),
        .height = scaled(style.height, scale),
        .min_width = scaled(style.min_width, scale),
        .min_height = scaled(style.min_height, scale),
        .max_width = scaled(style.max_width, scale),
        .max_height = scaled(style.max_height, scale),
        .aspect_ratio = takes_picture_ratio ? node.source_size.x / node.source_size.y : style.aspect_ratio,
        .grow = style.grow,
        .shrink = style.shrink,
        .basis = scaled(style.basis, scale),
        .align_self = style.align_self,
        .direction = style.direction,
        .wrap = style.wrap,
        .align = style.align,
        .justify = style.justify,
        .align_lines = style.align_lines,
        .gap = {style.gap.rows * scale, style.gap.columns * scale},
        .margin = scaled(style.margin, scale),
        .padding = scaled(style.padding, scale),
        .border = scaled(style.border, scale),
        .scrolls = style.overflow == Overflow::Scroll,
    };
}

bool NodeTree::lay_out() {
    if (!needs_layout_ && stale_.empty()) return false;
    // Outer ones first: a box within another is placed against where that one went. Each once, laid out if any asks.
    std::ranges::sort(
        stale_, [](const Stale& a, const Stale& b) { return std::pair(a.id, !a.boxes) < std::pair(b.id, !b.boxes); });
    // `unique` keeps the first of equal ids, and the sort has put one that asks for boxes in
    // front: {5, false}, {3, true}, {5, true} becomes {3, true}, {5, true}.
    const auto repeats = std::ranges::unique(stale_, {}, &Stale::id);
    stale_.erase(repeats.begin(), repeats.end());
    placed_.clear();
    const bool everything = std::exchange(needs_layout_, false);
    if (everything) {
        for (NodeId root = 0; root < nodes_.size(); root = nodes_[root].end) {
            boxes_.lay_out(root, surface(nodes_[root]).size);
        }
        placed_.emplace_back(0, static_cast<NodeId>(nodes_.size()));
    }
    for (const auto& [id, boxes] : stale_) {
        // Laying the roots out again reaches a box that holds a change only through a parent that changed too.
        if (boxes) boxes_.place_again(id, surface(nodes_[id]).size);
        // Sorted ids let one comparison find nesting: after a range from 3 up to 9, id 5 lies
        // inside and is skipped, while id 9 opens a new range.
        if (!everything && (placed_.empty() || id >= placed_.back().second)) placed_.emplace_back(id, nodes_[id].end);
    }
    stale_.clear();
    for (const auto& [first, end] : placed_) {
        for (NodeId id = first; id < end; ++id)
            place(id);
    }
    stack();
    needs_paint_ = true;
    return true;
}

/// Turns a box's place in its parent, which has been placed already, into a place on the target.
void NodeTree::place(NodeId id) {
    Node& node = nodes_[id];
    const Node* parent = node.parent == no_node ? nullptr : &nodes_[node.parent];
    const Style& style = node.style;
    const float scale = surface(node).scale;
    ComputedNode& computed = node.computed = {};
    computed.inverse_scale = 1.0f / scale;
    node.displayed = style.display && (!parent || parent->displayed);
    // Nodes below stop here as well, since `displayed` is inherited, so none of them reads the old
    // origin and clip left in this one.
    if (!node.displayed) return;

    const flex::Placement& box = boxes_.placement(id);
    node.origin = box.position;
    // Unrounded origins are added up, so rounding errors do not grow with depth. The scroll moves
    // by whole pixels and, as the parent was placed first, is clamped already.
    if (parent) node.origin += parent->origin - Vec2(0.0f, std::round(parent->scroll * scale));
    // Corners are rounded instead of the size, so that neighbours share an edge: a box from 10.4
    // to 20.8 covers 10 to 21, and the next one begins at 21.
    Rect rect{snapped(node.origin), snapped(node.origin + box.size)};
    // A line thinner than a pixel, as a one-pixel rule becomes under a scale below 1, shows wherever it falls.
    for (int axis = 0; axis < 2; ++axis)
        if (box.size[axis] > 0.0f && rect.max[axis] <= rect.min[axis]) rect.max[axis] = rect.min[axis] + 1.0f;
    node.resting_center = rect.center();

    computed.center = node.resting_center + snapped(style.translation * scale);
    if (parent) {
        computed.turn = parent->computed.turn;
        // The offset between the resting centres turns with the parent: (20, 0) under a quarter
        // turn, (0, 1), becomes (0, 20).
        computed.center = parent->computed.center + turned(computed.center - parent->resting_center, computed.turn);
    }
    // A node's own rotation joins after its centre is settled, so it turns about that centre and
    // passes the sum on to its children.
    if (style.rotation != 0.0f)
        computed.turn = turned(computed.turn, {std::cos(style.rotation), std::sin(style.rotation)});
    computed.size = rect.size();
    computed.content_size = snapped(box.content_size);
    computed.radii = fitted_radii(style.radius, scale, computed.size);
    computed.border = {box.border.before, box.border.after};
    computed.clip =
        parent ? parent->children_clip : ClipRegion{.rect = {Vec2(0.0f), surface(node).size}, .rounded = {}};
    computed.layer = style.z.value_or(parent ? parent->computed.layer : 0);
    computed.visible = node.visibility == Visibility::Inherited ? !parent || parent->computed.visible
                                                                : node.visibility == Visibility::Visible;

    node.children_clip = clip_for_children(computed, style.overflow);
    // The order of arguments matters: `std::max(0.0f, x)` yields 0 when x is NaN. Nodes that do
    // not scroll get 0, which leaves their children unshifted.
    node.scroll =
        style.overflow == Overflow::Scroll ? std::min(std::max(0.0f, node.scroll), computed.max_scroll()) : 0.0f;
}

/// Roots and nodes with a `z` each head a layer, in which the tree's own order holds.
void NodeTree::stack() {
    std::vector<NodeId> heads;
    for (NodeId id = 0; id < nodes_.size(); ++id) {
        if (nodes_[id].displayed && (nodes_[id].parent == no_node || nodes_[id].style.z)) heads.push_back(id);
    }
    std::ranges::sort(heads, {},
                      [&](NodeId id) { return std::pair(nodes_[id].computed.layer, nodes_[id].spawn_number); });

    painting_order_.clear();
    for (const NodeId head : heads) {
        for (NodeId id = head; id < nodes_[head].end;) {
            const Node& node = nodes_[id];
            // A descendant with its own `z` is a head itself, so its whole subtree is stepped over
            // here, as is one that is not displayed. An invisible node is merely left out of the
            // list: the walk goes on into its children, which may be `Visible`.
            const bool belongs = node.displayed && (id == head || !node.style.z);
            if (belongs && node.computed.visible && !node.computed.clip.rect.empty()) painting_order_.push_back(id);
            id = belongs ? id + 1 : node.end;
        }
    }
}

} // namespace veldra::ui
