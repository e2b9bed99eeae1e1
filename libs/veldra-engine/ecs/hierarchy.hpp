#pragma once

#include "veldra-engine/ecs/entity.hpp"
#include "veldra-engine/ecs/query.hpp"

#include <vector>

namespace veldra {

/// Makes its entity the last child of `parent`. Insert another to move it; remove it to make it a root.
/// An entity given a dead parent is despawned, as it would have been a moment earlier.
struct ChildOf {
    const Entity parent;
};

/// An entity's children, in order. The world keeps it in step with `ChildOf`; an entity without children has none.
class Children {
public:
    auto begin() const { return entities_.begin(); }
    auto end() const { return entities_.end(); }
    std::size_t size() const { return entities_.size(); }
    bool empty() const { return entities_.empty(); }
    Entity operator[](std::size_t index) const { return entities_[index]; }

private:
    friend class World;
    std::vector<Entity> entities_;
};

/// Everything below `root`, depth first, parents before their children.
std::vector<Entity> descendants(Query<const Children> children, Entity root);

/// The parent of `entity`, its parent, and so on up to the root.
std::vector<Entity> ancestors(Query<const ChildOf> parents, Entity entity);

} // namespace veldra
