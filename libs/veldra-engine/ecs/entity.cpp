/*
 * Builds the log text of an entity from index and generation.
 */
#include "veldra-engine/ecs/entity.hpp"

namespace veldra {

std::string to_string(Entity entity) {
    return fmt::format("{}v{}", entity.index, entity.generation);
}

} // namespace veldra
