/*
 * Makes repeatable pseudo-random values that tile. `hash` turns a lattice cell and a seed into a
 * number; the smooth noise, its layered sum and the irregular cells look it up through wrapped
 * lattice places, so that the texture's opposite borders meet without a seam.
 */
#include "standin/art/noise.hpp"

#include "veldra-base/random.hpp"

#include <array>

namespace standin::art {
namespace {

using namespace veldra;

float wrapped_hash(IVec2 cell, IVec2 cells, std::uint32_t seed) {
    return hash({rem_euclid(cell.x, cells.x), rem_euclid(cell.y, cells.y)}, seed);
}

} // namespace

float hash(IVec2 cell, std::uint32_t seed) {
    // The unsigned casts keep a negative coordinate's sign bits from spilling into the other half.
    const std::uint64_t place =
        std::uint64_t{static_cast<std::uint32_t>(cell.x)} << 32 | static_cast<std::uint32_t>(cell.y);
    // The upper 24 bits fit a float exactly, so the result runs from 0 up to, but not including,
    // 1.
    return static_cast<float>(splitmix64(place + seed * 0xD1B54A32D192ED03) >> 40) * 0x1p-24f;
}

float noise(Vec2 uv, IVec2 cells, std::uint32_t seed) {
    const Vec2 place = uv * Vec2(cells);
    const IVec2 cell(floor(place));
    const Vec2 within = place - Vec2(cell);
    const auto row = [&](int y) {
        return lerp(wrapped_hash(cell + IVec2(0, y), cells, seed), wrapped_hash(cell + IVec2(1, y), cells, seed),
                    smoothstep(within.x));
    };
    return lerp(row(0), row(1), smoothstep(within.y));
}

float fractal(Vec2 uv, IVec2 cells, int octaves, std::uint32_t seed) {
    float sum = 0;
    float total = 0;
    float weight = 1;
    // Three octaves weigh 1 + 0.5 + 0.25 = 1.75, and dividing by that keeps the result in the
    // range of a single noise. Doubled cell counts stay whole, so the sum still tiles. At least
    // one octave is needed, or this ends in 0 / 0.
    for (int octave = 0; octave < octaves; ++octave, weight /= 2, cells *= 2) {
        sum += weight * noise(uv, cells, seed + 101 * static_cast<std::uint32_t>(octave));
        total += weight;
    }
    return sum / total;
}

Vec2 wobbled(Vec2 uv, int cells, float amount, std::uint32_t seed) {
    return uv + 2 * amount * (Vec2(noise(uv, IVec2(cells), seed + 7), noise(uv, IVec2(cells), seed + 13)) - 0.5f);
}

Cell cell_at(Vec2 uv, IVec2 cells, std::uint32_t seed) {
    const Vec2 place = uv * Vec2(cells);
    const IVec2 home(floor(place));
    const auto neighbour = [&](int index) { return home + IVec2(index % 3 - 1, index / 3 - 1); };

    std::array<Vec2, 9> centres;
    int nearest = 0;
    for (int index = 0; index < 9; ++index) {
        const IVec2 cell = neighbour(index);
        const Vec2 jitter(wrapped_hash(cell, cells, seed), wrapped_hash(cell, cells, seed + 1));
        // Relative to the sampled point. A centre stays 0.12 away from its cell's sides, so two
        // centres can't coincide and the direction between them can be normalized.
        centres[index] = Vec2(cell) + 0.12f + 0.76f * jitter - place;
        if (length_squared(centres[index]) < length_squared(centres[nearest])) nearest = index;
    }

    Cell result{
        .tone = wrapped_hash(neighbour(nearest), cells, seed + 2), .edge = infinity, .offset = -centres[nearest]};
    for (int index = 0; index < 9; ++index) {
        if (index == nearest) continue;
        const Vec2 outward = normalize(centres[index] - centres[nearest]);
        // The distance to the line midway between the two centres, in cells; the smallest one is
        // kept as the border.
        const float edge = dot(0.5f * (centres[index] + centres[nearest]), outward);
        if (edge >= result.edge) continue;
        result.edge = edge;
        result.outward = outward;
    }
    return result;
}

} // namespace standin::art
