#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <boost/container_hash/hash.hpp>
#include <boost/unordered/unordered_flat_map.hpp>
#include <boost/unordered/unordered_flat_set.hpp>
#include <glm/fwd.hpp>

namespace veldra {

/// The default hash. Numbers, enumerations, pairs, tuples, arrays and GLM vectors work as they are; another key type
/// specialises `std::hash` or has a `hash_value` function beside it (see `hash_all`).
template <class Key>
struct Hash {
    std::size_t operator()(const Key& key) const {
        if constexpr (requires { std::hash<Key>{}(key); }) {
            return std::hash<Key>{}(key);
        } else {
            return boost::hash<Key>{}(key);
        }
    }
};

/// Lets `find` and `contains` take a view without making a string of it.
template <>
struct Hash<std::string> : std::hash<std::string_view> {
    using is_transparent = void;
};

template <glm::length_t Length, class T, glm::qualifier Precision>
struct Hash<glm::vec<Length, T, Precision>> {
    std::size_t operator()(const glm::vec<Length, T, Precision>& key) const {
        std::size_t seed = 0;
        for (glm::length_t i = 0; i < Length; ++i)
            boost::hash_combine(seed, key[i]);
        return seed;
    }
};

/// One hash of several members.
template <class... Members>
std::size_t hash_all(const Members&... members) {
    std::size_t seed = 0;
    (boost::hash_combine(seed, Hash<Members>{}(members)), ...);
    return seed;
}

/// Open addressing: an insertion may move every element, and the order of iteration means nothing.
template <class Key, class Mapped, class Hasher = Hash<Key>>
using HashMap = boost::unordered_flat_map<Key, Mapped, Hasher, std::equal_to<>>;

template <class Key, class Hasher = Hash<Key>>
using HashSet = boost::unordered_flat_set<Key, Hasher, std::equal_to<>>;

/// The value that any kind of map holds for `key`, or null.
template <class Map, class Key>
auto* find_value(Map& map, const Key& key) {
    const auto entry = map.find(key);
    return entry == map.end() ? nullptr : &entry->second;
}

} // namespace veldra
