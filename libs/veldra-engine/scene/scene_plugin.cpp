#include "veldra-engine/scene/scene_plugin.hpp"

#include "veldra-engine/app/app.hpp"
#include "veldra-engine/scene/transform.hpp"
#include "veldra-engine/scene/visibility.hpp"

#include <ranges>
#include <vector>

namespace veldra {
namespace {

/// The entities whose inherited values are out of date, as are those of everything below them.
class StaleSet {
public:
    void add(Entity entity) {
        if (entity.index >= marks_.size()) marks_.resize(entity.index + 1);
        if (std::exchange(marks_[entity.index], entity) != entity) entities_.push_back(entity);
    }
    void add(std::span<const Entity> entities) {
        for (const Entity entity : entities)
            add(entity);
    }

    bool contains(Entity entity) const { return entity.index < marks_.size() && marks_[entity.index] == entity; }
    const std::vector<Entity>& entities() const { return entities_; }

    void clear() {
        for (const Entity entity : entities_)
            marks_[entity.index] = {};
        entities_.clear();
    }

private:
    std::vector<Entity> entities_;
    /// By entity index. A mark that a dead entity overwrites only costs a second visit.
    std::vector<Entity> marks_;
};

/// What a rule's `refresh` leaves an entity with, and its children, which the rule's row holds where it has one.
template <class Value>
struct Refreshed {
    const Value* value;
    const Children* children;
};

/// Passes a value down the hierarchy from every stale entity. A rule says what an entity holds (`held`, null when
/// values only pass through it) and works that out anew from the value above (`refresh`).
struct Propagation {
    Query<const ChildOf> parents;
    Query<const Children> children;
    Removed<ChildOf> orphans;
    Local<StaleSet> stale;
    using Params = SystemParams<Query<const ChildOf>, Query<const Children>, Removed<ChildOf>, Local<StaleSet>>;

    template <class Rule>
    void run(const Rule& rule) const {
        for (const Entity entity : stale->entities()) {
            if (const auto* above = value_above(entity, rule)) descend(entity, *above, rule);
        }
        stale->clear();
    }

    /// Null when an ancestor is stale too, and will take the entity along.
    template <class Rule>
    const Rule::Value* value_above(Entity entity, const Rule& rule) const {
        static const typename Rule::Value above_roots;
        const typename Rule::Value* nearest = nullptr;
        for (const ChildOf* link = parents.get(entity); link; link = parents.get(link->parent)) {
            if (stale->contains(link->parent)) return nullptr;
            if (!nearest) nearest = rule.held(link->parent);
        }
        return nearest ? nearest : &above_roots;
    }

    template <class Rule>
    void descend(Entity entity, const Rule::Value& above, const Rule& rule) const {
        const auto [value, own] = rule.refresh(entity, above, children);
        if (!own) return;
        for (const Entity child : *own)
            descend(child, *value, rule);
    }
};

/// Its row holds the children too: every entity below a moving one is refreshed in every frame.
struct TransformRule {
    using Value = GlobalTransform;

    Query<const Transform, Mut<GlobalTransform>, const Children*> placed;

    const Value* held(Entity entity) const {
        const auto row = placed.get(entity);
        return row ? &*row->get<1>() : nullptr;
    }

    Refreshed<Value> refresh(Entity entity, const Value& above, const Query<const Children>& children) const {
        const auto row = placed.get(entity);
        if (!row) return {&above, children.get(entity)};
        auto [local, global, own] = *row;
        global.set(above * local);
        return {&*global, own};
    }
};

struct VisibilityRule {
    using Value = InheritedVisibility;

    Query<Mut<InheritedVisibility>, const Visibility*, const RenderLayers*, const Children*> shown;

    const Value* held(Entity entity) const {
        const auto row = shown.get(entity);
        return row ? &*row->get<0>() : nullptr;
    }

    Refreshed<Value> refresh(Entity entity, const Value& above, const Query<const Children>& children) const {
        const auto row = shown.get(entity);
        if (!row) return {&above, children.get(entity)};
        auto [inherited, visibility, layers, own] = *row;
        const bool decides = visibility && *visibility != Visibility::Inherited;
        inherited.set({decides ? *visibility == Visibility::Visible : above.visible, layers ? *layers : above.layers});
        return {&*inherited, own};
    }
};

void propagate_transforms(Propagation propagation, Query<Entity, Changed<Transform, ChildOf>> moved,
                          Removed<Transform> unplaced,
                          Query<const Transform, Mut<GlobalTransform>, const Children*> placed) {
    StaleSet& stale = *propagation.stale;
    stale.add(propagation.orphans.read());
    stale.add(unplaced.read());
    for (auto [entity] : moved)
        stale.add(entity);
    propagation.run(TransformRule{placed});
}

void propagate_visibility(
    Propagation propagation, Query<Entity, Changed<Visibility, RenderLayers, ChildOf>> changed,
    Removed<Visibility> lost_visibility, Removed<RenderLayers> lost_layers,
    Query<Mut<InheritedVisibility>, const Visibility*, const RenderLayers*, const Children*> shown) {
    StaleSet& stale = *propagation.stale;
    stale.add(propagation.orphans.read());
    stale.add(lost_visibility.read());
    stale.add(lost_layers.read());
    for (auto [entity] : changed)
        stale.add(entity);
    propagation.run(VisibilityRule{shown});
}

} // namespace

GlobalTransform propagated_transform(Entity entity, const Query<const ChildOf>& parents,
                                     const Query<const Transform>& transforms) {
    std::vector<Entity> line{entity};
    for (const ChildOf* link = parents.get(entity); link; link = parents.get(link->parent))
        line.push_back(link->parent);
    // From the root down, as `descend` passes it on; an entity without a transform hands on what it was given.
    GlobalTransform global;
    for (const Entity above : std::views::reverse(line)) {
        if (const Transform* local = transforms.get(above)) global = global * *local;
    }
    return global;
}

void ScenePlugin::build(App& app) {
    app.add(PostUpdate, group(propagate_transforms).in_set(Stage::TransformPropagation));
    app.add(PostUpdate, group(propagate_visibility).in_set(Stage::VisibilityPropagation));
}

} // namespace veldra
