/*
 * Walks the hierarchy through queries, down by recursion over `Children` and up by following
 * `ChildOf` until an entity has none. Neither result contains the starting entity.
 */
#include "veldra-engine/ecs/hierarchy.hpp"

namespace veldra {
namespace {

void append_descendants(Query<const Children> children, Entity parent, std::vector<Entity>& found) {
    const Children* own = children.get(parent);
    if (!own) return;
    for (const Entity child : *own) {
        // Added before its own children: a root with A and B, where A has C, gives A, C, B.
        found.push_back(child);
        append_descendants(children, child, found);
    }
}

} // namespace

std::vector<Entity> descendants(Query<const Children> children, Entity root) {
    std::vector<Entity> found;
    append_descendants(children, root, found);
    return found;
}

std::vector<Entity> ancestors(Query<const ChildOf> parents, Entity entity) {
    std::vector<Entity> found;
    for (const ChildOf* link = parents.get(entity); link; link = parents.get(link->parent)) {
        found.push_back(link->parent);
    }
    return found;
}

} // namespace veldra
