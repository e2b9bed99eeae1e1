/*
 * Mirrors the entities that carry a `Style` into a `NodeTree`, lays that out, and writes the
 * results back to the entities, the pointer's stack and the draw lists. Changes of structure raise
 * a flag in `Structure` and lead to a new walk of the whole tree, while changed values are copied
 * into the nodes that exist. The order of the systems matters: roots and notices come before the
 * rebuild, and the rebuild before the mirroring, which looks nodes up by entity.
 */
#include "veldra-engine/ui/interface_plugin.hpp"

#include "veldra-engine/app/run_mode.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-engine/ui/node_tree.hpp"
#include "veldra-engine/ui/painter.hpp"
#include "veldra-engine/ui/picking.hpp"
#include "veldra-engine/window/window.hpp"

namespace veldra::ui {
namespace {

/// Keeps a scale of zero from dividing anything.
constexpr float least_scale = 0.01f;

using Cameras = Query<Entity, const Camera, Has<DefaultUiCamera>>;
using Nodes = Query<const Style, const Visibility, const Text*, const ImageNode*, const ScrollPosition*>;

/// Resource: the roots of this frame, and whether the tree below them has to be walked anew.
struct Structure {
    std::vector<Root> roots;
    // Raised by the notice systems and lowered by `rebuild_tree`.
    bool changed = false;
};

// A camera marked as default wins at once, even if it is inactive or draws to an image. Otherwise
// it is the active window camera of highest order, and among equals the one spawned last. Without
// any, the result is a null entity.
Entity default_camera(Cameras cameras) {
    Entity last_on_window;
    int last_order = std::numeric_limits<int>::min();
    for (auto [entity, camera, is_default] : cameras.in_spawn_order()) {
        if (is_default) return entity;
        if (!camera.is_active || camera.target || camera.order < last_order) continue;
        last_on_window = entity;
        last_order = camera.order;
    }
    return last_on_window;
}

void find_roots(Query<Entity, const UiTargetCamera*, With<Style>, Without<ChildOf>> roots, Cameras cameras,
                const Window& window, const UiScale& scale, const Assets<Image>& images, Structure& structure) {
    // Cleared before the early return, so that the last root's disappearance still shows as a
    // difference from the tree's roots.
    structure.roots.clear();
    if (roots.empty()) return;
    const Entity main_camera = default_camera(cameras);
    for (auto [entity, target] : roots) {
        const Entity chosen = target ? target->camera : main_camera;
        const Camera* camera = cameras.get<const Camera>(chosen);
        const Image* image = camera ? images.get(camera->target) : nullptr;
        // A root without a living camera is measured against the window. The window's own scale
        // counts only there: a factor of 1.5 on a window of scale 2 gives 3, but 1.5 on an image.
        structure.roots.push_back({entity,
                                   {.camera = camera ? chosen : Entity{},
                                    .size = Vec2(image ? image->size() : window.size),
                                    .scale = std::max(least_scale, scale.factor * (image ? 1.0f : window.scale_factor)),
                                    .takes_pointer = chosen == main_camera || (camera && !image)}});
    }
}

void follow_typefaces(Ref<Typefaces> typefaces, NodeTree& tree, Painter& painter) {
    if (!typefaces.is_changed()) return;
    tree.set_typefaces(*typefaces);
    // A fresh painter holds nothing made with the old typefaces.
    painter = {};
}

// A removed component no longer matches the `Changed` filter of `mirror_writes`, so removals are
// noticed here and answered with a rebuild. Entities without a node are ignored.
template <class Component>
void notice_removals(Removed<Component> removed, const NodeTree& tree, Structure& structure) {
    for (const Entity entity : removed.read())
        structure.changed |= tree.find(entity) != no_node;
}

void notice_new_nodes(Query<Entity, Added<Style>> added, Query<Entity, With<Style>, Changed<ChildOf, Children>> moved,
                      Structure& structure) {
    structure.changed |= !added.empty() || !moved.empty();
}

// Empty when the entity lacks `Style` or `Visibility`; the other components are optional. A
// picture that is not there counts as having no size.
std::optional<NodeState> state_of(Entity entity, Nodes nodes, const Assets<Image>& images) {
    const auto row = nodes.get(entity);
    if (!row) return std::nullopt;
    auto [style, visibility, text, image, scroll] = *row;
    const Image* picture = image ? images.get(image->image) : nullptr;
    return NodeState{
        style, visibility, text, image, picture ? Vec2(picture->size()) : Vec2(0.0f), scroll ? scroll->y : 0.0f};
}

void rebuild_tree(Structure& structure, NodeTree& tree, Nodes nodes, Query<const Children> families,
                  const Assets<Image>& images, World& world) {
    // The exchange comes first, so the flag is lowered on every run. Differing roots, such as
    // after a resize of the window, force a rebuild without it.
    if (!std::exchange(structure.changed, false) && structure.roots == tree.roots()) return;
    tree.reset(structure.roots);
    const auto walk = [&](const auto& self, Entity entity, NodeId parent, std::uint32_t root) -> void {
        const auto state = state_of(entity, nodes, images);
        // An entity without a state ends the walk here, so its descendants get no nodes either.
        if (!state) return;
        const NodeId id = tree.append(entity, world.spawn_number(entity), parent, root, *state);
        if (const Children* children = families.get(entity)) {
            for (const Entity child : *children)
                self(self, child, id, root);
        }
        // Parents are appended before their children and closed after them, so a node's whole
        // subtree falls between the two calls.
        tree.close(id);
    };
    for (std::uint32_t root = 0; root < structure.roots.size(); ++root) {
        walk(walk, structure.roots[root].entity, no_node, root);
    }
}

void mirror(Entity entity, Nodes nodes, const Assets<Image>& images, NodeTree& tree) {
    const NodeId id = tree.find(entity);
    if (id == no_node) return;
    if (const auto state = state_of(entity, nodes, images)) tree.update(id, *state);
}

void mirror_writes(Query<Entity, With<Style>, Changed<Style, Visibility, Text, ImageNode, ScrollPosition>> written,
                   Nodes nodes, const Assets<Image>& images, NodeTree& tree) {
    for (auto [entity] : written)
        mirror(entity, nodes, images, tree);
}

/// A picture may be replaced by one of another size behind its handle.
void mirror_pictures(Query<Entity, With<ImageNode>> pictures, Nodes nodes, Ref<Assets<Image>> images, NodeTree& tree) {
    if (!images.is_changed()) return;
    for (auto [entity] : pictures)
        mirror(entity, nodes, *images, tree);
}

void lay_out(NodeTree& tree, Query<Mut<ComputedNode>> results, Query<Mut<ScrollPosition>> scrolls, Mut<UiStack> stack) {
    // Without a new layout, the results and the stack stay as they are.
    if (!tree.lay_out()) return;
    for (const auto& [first, end] : tree.placed()) {
        for (const Node& node : tree.nodes().subspan(first, end - first)) {
            if (const auto result = results.get(node.entity)) result->set(node.computed);
            if (node.style.overflow != Overflow::Scroll || !node.displayed) continue;
            const auto scroll = scrolls.get(node.entity);
            // Layout may settle on another scroll offset than the one asked for. Writing only a
            // difference avoids marking the component as changed, which `mirror_writes` would pick
            // up.
            if (scroll && (*scroll)->y != node.scroll) scroll->edit().y = node.scroll;
        }
    }

    // Refilled in painting order, with only those nodes that block the pointer on a surface that
    // takes it.
    std::vector<UiStack::Entry>& entries = stack.edit().entries;
    entries.clear();
    for (const NodeId id : tree.painting_order()) {
        const Node& node = tree.nodes()[id];
        if (node.blocks_pointer() && tree.surface(node).takes_pointer) entries.push_back({node.entity, node.computed});
    }
}

void paint(NodeTree& tree, Painter& painter, Mut<Assets<Image>> images, Mut<UiDrawLists> lists,
           const NothingShown* unseen) {
    // While nothing is shown the request to paint is not taken, so it is still there afterwards.
    // Marking the images as changed here would send `mirror_pictures` over every picture node.
    if (!unseen && tree.take_needs_paint()) painter.paint(tree, images.edit_unmarked(), lists.edit());
}

} // namespace
} // namespace veldra::ui

void veldra::InterfacePlugin::build(App& app) {
    using namespace ui;
    app.add_plugin<AssetPlugin<Image>>();
    app.init_resource<UiScale, Typefaces, UiStack, UiPointer, UiDrawLists, HeldButtons, Structure, NodeTree, Painter>();

    // At this point `UiStack` still holds the layout of the frame before, as it is filled in
    // `PostUpdate`.
    app.add(PreUpdate, pointer_systems().in_set(Stage::Picking));
    app.add(PostUpdate, chain(follow_typefaces, find_roots, notice_new_nodes, notice_removals<Style>,
                              notice_removals<ChildOf>, notice_removals<Text>, notice_removals<ImageNode>,
                              notice_removals<ScrollPosition>, rebuild_tree, mirror_writes, mirror_pictures)
                            .in_set(Stage::UiContent));
    // The second round shows what the observers of enter and leave have just changed.
    app.add(PostUpdate, chain(lay_out, hover_systems(), mirror_writes, lay_out, paint).in_set(Stage::UiLayout));
}
