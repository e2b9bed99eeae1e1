#pragma once

#include "standin/writers/building.hpp"
#include "standin/writers/model.hpp"
#include "standin/writers/terrain.hpp"
#include "standin/writers/texture.hpp"

// Small descriptions that use most of what the writers can do: input for tests and the fuzzer, and examples.

namespace standin::samples {

constexpr AnimationId stand = 0;
constexpr AnimationId walk = 4;
constexpr AnimationId run = 5;
constexpr AnimationId wave = 67;

/// Two bones and two parts, with particles and a ribbon. It walks from an .anim file, and runs as it walks.
Model torch();

/// The torch with a skeleton file, whose parent lets it wave.
Model torch_with_skeleton();

/// A walled yard with a pool, and a lit room.
Building bathhouse();

/// A plane that rises to the north out of a lake, on tile (32, 32), whose corner is the world's origin.
Terrain shore();

/// Smooth colours, and an alpha that rises from left to right.
veldra::RgbaImage gradient(std::uint32_t width, std::uint32_t height);

/// Hands out 101, 102 and so on.
AllocateId counting_ids();

} // namespace standin::samples
