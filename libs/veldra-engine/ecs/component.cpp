/*
 * Moves components into heap storage that a bundle owns, each at its type's alignment, and
 * destroys and frees them with the bundle.
 */
#include "veldra-engine/ecs/component.hpp"

#include <cstring>
#include <utility>

namespace veldra {

void ecs::ComponentType::move_to(void* place, void* source) const {
    if (move) {
        move(place, source);
    } else {
        std::memcpy(place, source, size);
    }
}

Bundle::Bundle() = default;
Bundle::Bundle(Bundle&& other) noexcept = default;

Bundle& Bundle::operator=(Bundle&& other) noexcept {
    // Takes the new values before giving up the old, which die with `replaced`; a bundle assigned
    // to itself keeps its values.
    Bundle replaced(std::move(other));
    values_.swap(replaced.values_);
    return *this;
}

Bundle::~Bundle() {
    for (const auto [type, value] : values_) {
        if (type->destroy) type->destroy(value);
        operator delete(value, std::align_val_t{type->alignment});
    }
}

void Bundle::take(ecs::ComponentValues values) {
    for (const auto [type, value] : values) {
        if (!value) continue;
        if (!type) {
            // A nested bundle is flattened; it still destroys its own moved-from values.
            take(static_cast<Bundle*>(value)->values());
            continue;
        }
        void* place = operator new(type->size, std::align_val_t{type->alignment});
        type->move_to(place, value);
        values_.push_back({type, place});
    }
}

} // namespace veldra
