#pragma once

#include "veldra-data/character.hpp"
#include "veldra-data/creature.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace veldra::render {

struct DecodedTexture;

/// The kinds of texture slot that a model leaves to its user.
namespace texture_type {
inline constexpr std::uint32_t from_file = 0;
inline constexpr std::uint32_t body = 1;
inline constexpr std::uint32_t object = 2;
/// The first of three.
inline constexpr std::uint32_t creature_skin = 11;
} // namespace texture_type

/// Textures by the type of slot that they fill.
using TextureOverrides = std::map<std::uint32_t, std::shared_ptr<const DecodedTexture>>;

/// The caller's choices for one model. A geoset list that is absent filters nothing.
struct M2Options {
    std::optional<data::CreatureGeosets> creature_geosets{};
    /// The choices of a character's body.
    std::optional<std::vector<data::GeosetChoice>> geosets{};
    /// The only geosets that a collection model shows.
    std::optional<std::vector<std::uint16_t>> geoset_codes{};
    /// FileDataIDs.
    std::array<std::optional<std::uint32_t>, 3> skin_textures{};
    std::optional<std::uint32_t> object_texture{};
    /// These win over every other source.
    TextureOverrides texture_overrides{};
    /// Which skin profile to use; the first if there is no such one.
    std::size_t skin = 0;
    /// The model follows another's skeleton, so it is never baked.
    bool collection = false;
    /// What is drawn also collides, in place of the model's own collision triangles.
    bool solid = false;
};

} // namespace veldra::render
