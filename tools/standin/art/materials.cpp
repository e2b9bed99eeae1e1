/*
 * Builds paints as functions of a place on the texture. Many of them bend the place a little, cut
 * the texture into blocks or irregular cells, and multiply factors of light about 1: the cell's
 * tone, grain or weathering, and relief at its border. The result goes to `lit`, or a value picks
 * from a ramp or blend of colours. Noise and cells repeat after a whole number of cells, which is
 * what lets the textures tile. Different offsets on `seed` keep layers from repeating one another.
 */
#include "standin/art/materials.hpp"

#include "standin/art/noise.hpp"

namespace standin::art {
namespace {

using namespace veldra;

/// The way to the light, in texture coordinates.
const Vec2 to_light{-0.5f, -0.86f};

/// A factor about 1 that differs from it by up to half of `amount`.
float vary(float value, float amount) {
    return 1 + (value - 0.5f) * amount;
}

/// The light on a raised tile, `edge` from its border: a dark joint, then a bevel that is bright towards the light.
float relief(float edge, Vec2 outward, float joint, float bevel) {
    // With a joint of 0.01 and a bevel of 0.03, the joint's factor is 0.45 up to 0.003 from the
    // border and 1 from 0.013, and the bevel ends at 0.04. A side that faces straight up gains
    // about 26 per cent there, and one that faces down loses as much.
    const float slope = 1 - smoothstep(joint, joint + bevel, edge);
    return lerp(0.45f, 1.0f, smoothstep(0.3f * joint, 1.3f * joint, edge)) *
           (1 + 0.3f * slope * dot(outward, to_light));
}

/// Cuts the texture into rows of blocks, each row moved along by `shift(row)` blocks.
template <class Shift>
Cell block_at(Vec2 uv, IVec2 blocks, std::uint32_t seed, Shift shift) {
    Vec2 place = uv * Vec2(blocks);
    // Wrapped before the shift is looked up, so that a row cut by the texture's seam has the same
    // shift and tones on both sides.
    const int row = rem_euclid(static_cast<int>(std::floor(place.y)), blocks.y);
    place.x += shift(row);
    const int column = rem_euclid(static_cast<int>(std::floor(place.x)), blocks.x);
    // Back in texture units, so that joints are equally wide on both axes whatever the blocks'
    // shape. `cell_at` measures in cells instead, so widths can't be carried over between the two.
    const Vec2 offset = (fract(place) - 0.5f) / Vec2(blocks);
    const Vec2 room = 0.5f / Vec2(blocks) - abs(offset);
    return {.tone = hash({column, row}, seed),
            .edge = std::min(room.x, room.y),
            .offset = offset,
            .outward = room.x < room.y ? Vec2(signum(offset.x), 0) : Vec2(0, signum(offset.y))};
}

float grain(Vec2 uv, std::uint32_t seed) {
    const Vec2 bent = wobbled(uv, 3, 0.025f, seed);
    const float streak = smoothstep(0.62f, 0.85f, noise(bent, {3, 56}, seed + 1));
    return vary(fractal(bent, {2, 20}, 3, seed), 0.42f) * (1 - 0.16f * streak);
}

float weathering(Vec2 uv, std::uint32_t seed) {
    const float blotch = smoothstep(0.52f, 0.58f, fractal(uv, {7, 7}, 3, seed + 5));
    return vary(fractal(uv, {4, 4}, 5, seed), 0.36f) * (1.02f - 0.06f * blotch);
}

} // namespace

Paint planks(Color wood, int boards, std::uint32_t seed) {
    return [=](Vec2 uv) {
        const Cell board = block_at(wobbled(uv, 6, 0.004f, seed), {1, boards}, seed,
                                    [&](int row) { return hash({row, 1}, seed + 3); });
        // The absolute offset folds the board onto one quarter, so this single point gives four
        // nails.
        const float nail = distance(abs(board.offset), Vec2(0.46f, 0.2f / static_cast<float>(boards)));
        const float light = vary(board.tone, 0.3f) * grain(uv + Vec2(board.tone, 3 * board.tone), seed) *
                            relief(board.edge, board.outward, 0.007f, 0.022f);
        return lerp(rgb(0x3A3436), lit(wood, light), smoothstep(0.006f, 0.012f, nail));
    };
}

Paint wood_grain(Color wood, std::uint32_t seed) {
    return [=](Vec2 uv) { return lit(wood, grain(uv, seed)); };
}

Paint bark(Color wood, std::uint32_t seed) {
    return [=](Vec2 uv) {
        const Cell scale = cell_at(wobbled(uv, 8, 0.015f, seed), {9, 2}, seed);
        // `grain` runs along u; swapping the axes turns it along v.
        return lit(wood, vary(scale.tone, 0.25f) * grain({uv.y, uv.x}, seed) *
                             relief(scale.edge, scale.outward, 0.06f, 0.2f));
    };
}

Paint masonry(Color stone, IVec2 blocks, std::uint32_t seed) {
    return [=](Vec2 uv) {
        // Odd rows move by half a block. With an odd number of rows, the last and the first would
        // have the same shift, and their joints would line up across the seam.
        const Cell block =
            block_at(wobbled(uv, 12, 0.005f, seed), blocks, seed, [](int row) { return row % 2 == 0 ? 0.0f : 0.5f; });
        return lit(stone, vary(block.tone, 0.24f) * weathering(uv + block.tone, seed) *
                              relief(block.edge, block.outward, 0.009f, 0.03f));
    };
}

Paint cobbles(Color stone, Color joint, int cells, std::uint32_t seed) {
    return [=](Vec2 uv) {
        const Cell flag = cell_at(wobbled(uv, 10, 0.008f, seed), IVec2(cells), seed);
        const float light =
            vary(flag.tone, 0.28f) * weathering(uv, seed) * relief(flag.edge, flag.outward, 0.03f, 0.12f);
        // The joint's colour is full up to 0.012 of a cell from the border and gone at 0.04, while
        // a quarter of it spreads out to 0.14. The larger of the two is taken, so the blend can't
        // pass 1.
        const float halo = 0.25f * (1 - smoothstep(0.0f, 0.14f, flag.edge));
        return lerp(lit(stone, light), joint, std::max(halo, 1 - smoothstep(0.012f, 0.04f, flag.edge)));
    };
}

Paint stone(Color color, std::uint32_t seed) {
    return [=](Vec2 uv) {
        const Cell face = cell_at(wobbled(uv, 9, 0.025f, seed), {4, 6}, seed);
        // Cracks show in patches where this noise is high, and even there at four fifths of their
        // strength.
        const float cracked = smoothstep(0.4f, 0.65f, noise(uv, {5, 5}, seed + 9));
        return lit(color, vary(face.tone, 0.14f) * (1 + 0.2f * dot(face.offset, to_light)) * weathering(uv, seed) *
                              lerp(1.0f, relief(face.edge, face.outward, 0.02f, 0.1f), 0.8f * cracked));
    };
}

Paint metal(Color color, std::uint32_t seed) {
    return [=](Vec2 uv) {
        const Cell dent = cell_at(uv, {9, 9}, seed);
        const float scratch = smoothstep(0.8f, 0.95f, noise(wobbled(uv, 3, 0.08f, seed), {5, 48}, seed + 4));
        // Minus where `stone` has plus: the side towards the light is the darker one, so a cell
        // looks hollow.
        return lit(color, vary(fractal(uv, {3, 3}, 3, seed), 0.5f) * (1 - 0.12f * dot(dent.offset, to_light)) +
                              0.14f * scratch);
    };
}

Paint ice(Color color, std::uint32_t seed) {
    return [=](Vec2 uv) {
        const Cell floe = cell_at(wobbled(uv, 14, 0.008f, seed), {3, 3}, seed);
        const Cell splinter = cell_at(uv, {7, 7}, seed + 20);
        const float depth =
            fractal(uv, {3, 3}, 4, seed) + 0.3f * dot(floe.offset, to_light) + 0.16f * (splinter.tone - 0.5f);
        // The wide and the fine cracks add up to 0.83 at most, so some of the ice colour still
        // shows through.
        const float crack =
            0.65f * (1 - smoothstep(0.0f, 0.025f, floe.edge)) + 0.18f * (1 - smoothstep(0.0f, 0.04f, splinter.edge));
        return lerp(ramp({lit(color, 0.68f), color, lerp(color, Color(1.0f), 0.65f)}, depth), Color(1.0f), crack);
    };
}

Paint crystal(Color color, std::uint32_t seed) {
    return [=](Vec2 uv) {
        const Cell facet = cell_at(uv, {5, 2}, seed);
        const float shine = 0.2f + 0.5f * facet.tone + 0.4f * dot(facet.offset, to_light) +
                            0.3f * (1 - smoothstep(0.0f, 0.05f, facet.edge));
        return ramp({lit(color, 0.55f), color, lerp(color, Color(1.0f), 0.75f)}, shine);
    };
}

Paint cloth(Color color, std::uint32_t seed) {
    return [=](Vec2 uv) {
        // Two noises stretched along opposite axes are averaged, so threads run both ways.
        const float weave = 0.5f * (noise(uv, {96, 12}, seed) + noise(uv, {12, 96}, seed + 1));
        return lit(color, vary(fractal(wobbled(uv, 2, 0.04f, seed), {7, 1}, 2, seed), 0.4f) * vary(weave, 0.14f));
    };
}

Paint dabs(Color dark, Color light, int cells, std::uint32_t seed) {
    return [=](Vec2 uv) {
        // The bend is at most a quarter of a cell on either axis, whatever the number of cells.
        const Cell dab = cell_at(wobbled(uv, 2 * cells, 0.25f / static_cast<float>(cells), seed), IVec2(cells), seed);
        return lerp(dark, light,
                    clamp01(0.7f * fractal(uv, {4, 4}, 4, seed) + 0.3f * dab.tone + 0.22f * dot(dab.offset, to_light)));
    };
}

} // namespace standin::art
