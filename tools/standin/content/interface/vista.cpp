/*
 * Paints a lake landscape from a mood, a row of colours and settings picked by name. Painter lays
 * layer over layer on one canvas, from the sky to the near banks, so the order of calls in paint()
 * decides what hides what and what the water mirrors. The layers share one random generator seeded
 * from the mood's name: a name gives the same scene each time, and an added or dropped draw
 * changes what is painted after it. Most shapes are outlined in their own units and reach the
 * canvas through placed().
 */
#include "standin/content/interface/vista.hpp"

#include "standin/art/canvas.hpp"
#include "standin/art/noise.hpp"
#include "veldra-base/fnv.hpp"
#include "veldra-base/random.hpp"

namespace standin {
namespace {

using namespace art;
using namespace veldra;

/// Where the far shore meets the water, from the top.
constexpr float waterline = 0.7f;

/// What stands along the shores.
enum class Growth : std::uint8_t { Pines, Crags, Spires };

// The rows of `moods` fill these fields by position, so a new field belongs at the end, with a
// default. `wettkampf` and `solo` stop after the water colour and take all four defaults.
struct Mood {
    // Both the key for the lookup and the seed of the scene: renaming a mood also rearranges its
    // peaks, clouds and trees.
    std::string_view name;
    Color zenith;
    Color sky;
    Color horizon;
    /// Of the sun or moon, and of all that it shines on.
    Color light;
    Color rock;
    Color snow;
    Color shore;
    Color water;
    Growth growth = Growth::Pines;
    /// The share of the highest peak, from its top, that wears `snow`.
    float snow_share = 0.45f;
    // In canvas coordinates. Mountains, growth and islands are lit from the left whatever this
    // says, which agrees with the moods because none puts its sun further right than 0.3.
    Vec2 sun{0.24f, 0.4f};
    bool starry = false;
};

// clang-format off
const Mood moods[] = {
    // name,  zenith         sky            horizon        light
    //        rock           snow           shore          water
    {"peaks", rgb(0x1A2C66), rgb(0x6473B8), rgb(0xFFB888), rgb(0xFFD9A8),
              rgb(0x39407A), rgb(0xFFE9E0), rgb(0x14243F), rgb(0x1B3563), Growth::Pines, 0.5f, {0.26f, 0.43f}, true},
    {"fennhalde", rgb(0x2F6FC4), rgb(0x7DB6E8), rgb(0xEAF1EA), rgb(0xFFF6DA),
              rgb(0x4A6288), rgb(0xFFFFFF), rgb(0x1A4440), rgb(0x26688A), Growth::Pines, 0.6f, {0.2f, 0.18f}},
    {"kristallsee", rgb(0x1F5FA8), rgb(0x62BFD6), rgb(0xFFEBC0), rgb(0xFFF0C0),
              rgb(0x3E6E86), rgb(0xF6FBFF), rgb(0x1B4E36), rgb(0x1A8E9C), Growth::Pines, 0.3f, {0.22f, 0.3f}},
    {"sulfuron", rgb(0x24101E), rgb(0x86302A), rgb(0xFF9A40), rgb(0xFFB868),
              rgb(0x3A2028), rgb(0xFF7A24), rgb(0x1E1014), rgb(0xF25A14), Growth::Crags, 0.22f},
    {"dirazud", rgb(0x1A1452), rgb(0x6B46AE), rgb(0xF7A8C8), rgb(0xFFD8F0),
              rgb(0x453480), rgb(0xF2DEFF), rgb(0x1F1848), rgb(0x34308A), Growth::Spires, 0.3f, {0.22f, 0.26f}, true},
    {"kueste", rgb(0x0C1A20), rgb(0x26544A), rgb(0xB2DB70), rgb(0xDDFFA0),
              rgb(0x1F3436), rgb(0x93E05A), rgb(0x0C181A), rgb(0x1C5A44), Growth::Crags, 0.16f, {0.25f, 0.33f}, true},
    {"himmelsleiter", rgb(0x14306E), rgb(0x4F8ED6), rgb(0xFFDDB8), rgb(0xFFEFD0),
              rgb(0x3C5290), rgb(0xFFFAF4), rgb(0x17304E), rgb(0x235288), Growth::Pines, 0.7f, {0.22f, 0.34f}, true},
    {"wettkampf", rgb(0x3A3C86), rgb(0xD87868), rgb(0xFFD07A), rgb(0xFFE2A0),
              rgb(0x5C3C66), rgb(0xFFE6CC), rgb(0x281E38), rgb(0x55407A)},
    {"solo", rgb(0x336CA8), rgb(0x9CC4D6), rgb(0xFFE8C8), rgb(0xFFF4D8),
              rgb(0x52708C), rgb(0xFFFAF0), rgb(0x22463E), rgb(0x3A7688)},
    {"endlos", rgb(0x080E30), rgb(0x1C3C7C), rgb(0x5CB4CC), rgb(0xDCF2FF),
              rgb(0x1E2F5E), rgb(0xCFE6FF), rgb(0x09142C), rgb(0x11295A), Growth::Pines, 0.55f, {0.24f, 0.22f}, true},
    {"closing", rgb(0x0F1A48), rgb(0x3F56A4), rgb(0xF2A090), rgb(0xFFD0B0),
              rgb(0x2C3670), rgb(0xF8E0E4), rgb(0x0D1832), rgb(0x162C5C), Growth::Pines, 0.5f, {0.3f, 0.47f}, true},
};
// clang-format on

/// Noise along a line, from -1 to 1, with straight runs and sharp corners.
float jagged(float along, std::uint32_t seed) {
    // Adds ever finer and weaker layers: the weights run 0.6, 0.27, 0.12 and 0.055, and the next,
    // 0.025, ends the loop. Each layer has a random value at every whole number and joins them
    // with straight lines. Flooring instead of truncating keeps the cells in order for negative
    // positions.
    float sum = 0;
    for (float weight = 0.6f; weight > 0.05f; weight *= 0.45f, along *= 2.3f) {
        const int cell = static_cast<int>(std::floor(along));
        sum += weight * (2 * lerp(hash({cell, 0}, seed), hash({cell + 1, 0}, seed), along - std::floor(along)) - 1);
    }
    return sum;
}

/// Paints back to front. Places are canvas coordinates, and sizes shares of the height.
class Painter {
public:
    // `mood` is kept by reference and has to outlive the painter, as the rows of `moods` do. The
    // canvas gets a callback that reads `mood_`, so `mood_` must stay declared before `canvas_`.
    // The `| 1` rules out a zero seed, a state that a xorshift generator never leaves.
    Painter(const Mood& mood, int width, int height)
        : mood_(mood),
          aspect_(static_cast<float>(width) / static_cast<float>(height)),
          canvas_(width, height, [this](Vec2 uv) { return sky_at(uv); }),
          random_{fnv1a_64(mood.name) | 1} {}

    // The third single mountain has its top at 0.64, 0.13, right under the beacon that course()
    // puts at 0.64, 0.128; move one and the other must follow. Whatever should be mirrored has to
    // be painted before lake(), so the course and the banks cast no reflection.
    RgbaImage paint() {
        if (mood_.starry) stars();
        canvas_.glow(mood_.sun, 0.75f, with_alpha(mood_.light, 0.75f))
            .disc(mood_.sun, 0.042f, rgb(0xFFFDF2), {.soft = 0.008f});
        clouds();
        range(9, 0.2f, 0.72f);
        range(6, 0.27f, 0.5f);
        mountain({0.83f, 0.3f}, 0.3f);
        mountain({0.47f, 0.36f}, 0.3f);
        mountain({0.64f, 0.13f}, 0.04f);
        shore(0.075f, 0.5f, 0.03f);
        shore(0.035f, 0.25f, 0.045f);
        lake();
        course();
        bank(0.0f, 0.3f);
        bank(1.0f, -0.16f);
        // Darkens towards the corners: the factor is 1.03 in the middle and 1.03 - 0.4 * 0.5 =
        // 0.83 in a corner, where the squared distance is 0.5.
        return canvas_
            .filter([](Color pixel, Vec2 uv) { return lit(pixel, 1.03f - 0.4f * distance_squared(uv, Vec2(0.5f))); })
            .image();
    }

private:
    // A layer draws one seed and keeps it, because its noise is looked up at many points and must
    // answer alike for the same point.
    std::uint32_t next_seed() { return static_cast<std::uint32_t>(random_.next() >> 32); }

    /// An outline given in sizes about `origin`.
    [[nodiscard]] std::vector<Vec2> placed(std::vector<Vec2> points, Vec2 origin, float size) const {
        // Dividing x by the aspect ratio keeps proportions: at 16:9, a size of 0.09 spans 0.09 of
        // the height but about 0.05 of the width.
        for (Vec2& point : points)
            point = origin + size * point / Vec2(aspect_, 1);
        return points;
    }

    [[nodiscard]] Color sky_at(Vec2 uv) const {
        return ramp({mood_.zenith, lerp(mood_.zenith, mood_.sky, 0.5f), mood_.sky, mood_.horizon}, uv.y / 0.56f);
    }

    // A haze of 0 keeps the colour, and 1 replaces it with that of the air.
    [[nodiscard]] Color hazed(Color color, float haze) const {
        return lerp(color, lerp(mood_.sky, mood_.horizon, 0.55f), haze);
    }

    void stars() {
        for (int index = 0; index < 220; ++index) {
            // Squaring the draw crowds the stars towards the top: 0.5 lands at 0.3 * 0.25 = 0.075.
            // The opacity falls from 0.9 at the top to 0.9 - 3 * 0.3 = 0 at the lowest place, so
            // the field has no visible lower edge.
            const Vec2 place{random_.unit(), 0.3f * square(random_.unit())};
            canvas_.disc(place, random_.range(0.0003f, 0.0014f), rgb(0xFFFFFF, 0.9f - 3 * place.y));
        }
    }

    void clouds() {
        const std::uint32_t seed = next_seed();
        const auto density = [seed](Vec2 uv) {
            return fractal({uv.x + 0.25f * uv.y, std::sqrt(uv.y + 0.02f)}, {4, 13}, 5, seed);
        };
        canvas_.rect({{0, 0}, {1, 0.56f}}, [&](Vec2 uv) {
            const float here = density(uv);
            // Only noise above 0.53 makes a cloud. The other factors fade it out at the top and
            // again by 0.55, just before the rectangle ends at 0.56, so no straight edge shows.
            const float cover =
                smoothstep(0.53f, 0.6f, here) * smoothstep(0.0f, 0.2f, uv.y) * (1 - smoothstep(0.42f, 0.55f, uv.y));
            if (cover <= 0) return Color(0.0f);
            // Compares the density here with that a small step towards the sun. Where it thins out
            // that way, the cloud's edge faces the light: a drop of 0.05 gives 0.45 + 7 * 0.05 =
            // 0.8, while even density stays at 0.45.
            const float lining = clamp01(0.45f + 7 * (here - density(uv + 0.012f * normalize_or_zero(mood_.sun - uv))));
            const Color bright = lerp(mood_.light, mood_.horizon, clamp01(1.6f * distance(uv, mood_.sun)));
            return with_alpha(lerp(lerp(sky_at(uv), mood_.rock, 0.2f), bright, lining), 0.8f * cover);
        });
    }

    void range(int peaks, float height, float haze) {
        // Runs to `peaks` inclusive, so there is one mountain more than the number says, and the
        // first and last stand near the picture's two edges.
        for (int peak = 0; peak <= peaks; ++peak) {
            const float x = (static_cast<float>(peak) + random_.range(-0.3f, 0.3f)) / static_cast<float>(peaks);
            // The range dips below the sun, so as not to hide it.
            const float dip = lerp(0.65f, 1.0f, smoothstep(0.05f, 0.2f, std::abs(x - mood_.sun.x)));
            mountain({x, waterline - dip * height * random_.range(0.95f, 1.35f)}, haze);
        }
    }

    /// A peak whose ribs fan out from the top, each with a side in the sun and a side in the shade.
    void mountain(Vec2 top, float haze) {
        // `top` has to lie above the waterline, since the shape is worked out by dividing by the
        // height. One draw serves the whole mountain; the small offsets added to it give each use
        // of noise its own pattern.
        const std::uint32_t seed = next_seed();
        const float height = waterline - top.y;
        // Half the width at a given depth. Noise aside, it grows from 0.72 of the depth near the
        // top to 1.27 at the foot, so the slopes flatten downwards. The sides use different seeds
        // and so are no mirror images.
        const auto spread = [&](float depth, float side) {
            const float along = depth / height;
            return depth * (0.72f + 0.55f * along + 0.26f * jagged(7 * along, seed + (side < 0 ? 1 : 2)));
        };
        std::vector<Vec2> outline;
        // Goes from the left foot over the top to the right foot, and the polygon closes along the
        // waterline. At step 0 depth and width are both zero, which puts that point exactly on
        // `top`.
        for (int step = -36; step <= 36; ++step) {
            const float depth = height * std::abs(static_cast<float>(step)) / 36;
            outline.emplace_back(signum(static_cast<float>(step)) * spread(depth, static_cast<float>(step)), depth);
        }
        canvas_.polygon(placed(outline, top, 1), [&](Vec2 uv) {
            // In units of the mountain's height: y is 0 at the top and 1 at the waterline.
            const Vec2 local = (uv - top) * Vec2(aspect_, 1) / height;
            // Sideways distance over depth stays nearly constant along a line from the top, so
            // noise over it draws ribs that fan out. The 0.03 prevents a division by zero at the
            // top, and the wobble is phased in over the first third so that the ribs still meet
            // there.
            const float fan = (local.x + 0.1f * std::min(3 * local.y, 1.0f) * jagged(9 * local.y + 3 * local.x, seed)) /
                              (local.y + 0.03f);
            const float rib = jagged(5 * fan + 0.9f * local.y, seed + 3) +
                              0.5f * jagged(26 * local.x + 14 * signum(fan) * -local.y, seed + 5);
            // Of the light, 0.62 goes to whatever lies left of the main ridge at `fan` 0.08, and
            // 0.38 to ribs that stand out.
            const float sun = 0.62f * (1 - smoothstep(-0.012f, 0.012f, fan - 0.08f)) +
                              0.38f * smoothstep(0.0f, 0.03f, rib - 0.3f * fan);
            // A share of 0.5 puts the undisturbed snowline halfway down this mountain. Ribs carry
            // the snow lower, and hollows push it up.
            const float snowline = mood_.snow_share * (1 + 0.55f * rib + 0.25f * jagged(11 * fan, seed + 4));
            const float snow = 1 - smoothstep(-0.006f, 0.006f, local.y - snowline);
            const Color bare = lerp(lit(mood_.rock, 0.8f), lerp(mood_.rock, mood_.light, 0.36f), sun);
            const Color white =
                lerp(lerp(mood_.snow, mood_.rock, 0.58f) * Color(0.92f, 1.0f, 1.12f, 1), mood_.snow, sun);
            // Haze thickens towards the foot, where the blend towards 0.9 is about four fifths
            // done.
            return hazed(lerp(bare, white, snow), lerp(haze, 0.9f, smoothstep(0.5f, 1.2f, local.y)));
        });
    }

    // Outlines are in units of `height`, with the tip at -1 and the foot at 0. They run on to 0.1,
    // below the foot, so callers paint the ground afterwards to bury the end.
    void growth(Vec2 foot, float height, Color color) {
        std::vector<Vec2> right;
        switch (mood_.growth) {
        case Growth::Pines:
            // Each tier adds a branch tip and then a notch that lies slightly higher, so the
            // branches droop: tier 1 has its tip at -0.872 and its notch at -0.878.
            for (float tier = 1; tier <= 7; ++tier) {
                const float reach = 0.034f * tier * random_.range(0.8f, 1.2f);
                right.insert(right.end(), {{reach, 0.128f * tier - 1}, {0.42f * reach, 0.122f * tier - 1}});
            }
            right.insert(right.end(), {{0.018f, -0.14f}, {0.025f, 0.1f}});
            break;
        case Growth::Crags:
            right = {
                {0.05f, -0.7f}, {0.04f, -0.55f}, {random_.range(0.1f, 0.16f), -0.42f}, {0.14f, -0.2f}, {0.3f, 0.1f}};
            break;
        case Growth::Spires:
            right = {{0.02f, -0.84f}, {0.095f, -0.7f}, {0.06f, -0.66f}, {0.06f, -0.42f},
                     {0.1f, -0.38f},  {0.08f, -0.34f}, {0.1f, 0.1f}};
            break;
        }
        std::vector<Vec2> outline{{0, -1}};
        outline.insert(outline.end(), right.begin(), right.end());
        // The left side is the right one walked back up, with each width altered by up to 12
        // percent so that it doesn't look mirrored.
        for (auto point = right.rbegin(); point != right.rend(); ++point)
            outline.emplace_back(-point->x * random_.range(0.88f, 1.12f), point->y);
        const Vec2 side(0.12f * height / aspect_, 0);
        canvas_.polygon(placed(outline, foot, height),
                        gradient(foot - side, lerp(color, mood_.light, 0.1f), foot, color));
    }

    void shore(float height, float haze, float growth_height) {
        const std::uint32_t seed = next_seed();
        const auto crest = [&](float x) { return waterline - height * noise({x, 0}, {6, 1}, seed); };
        const Color color = hazed(mood_.shore, haze);
        // Pines stand at most 0.008 apart and form a wood, while the other kinds leave gaps of up
        // to 0.035.
        for (float x = 0; x < 1; x += random_.range(0.002f, mood_.growth == Growth::Pines ? 0.008f : 0.035f))
            growth({x, crest(x) + 0.004f}, growth_height * random_.range(0.6f, 1.3f), color);
        // The land reaches 0.01 below the waterline, and lake() paints over the excess, so no gap
        // opens between them.
        std::vector<Vec2> outline{{1, waterline + 0.01f}, {0, waterline + 0.01f}};
        for (int step = 0; step <= 50; ++step)
            outline.emplace_back(0.02f * static_cast<float>(step), crest(0.02f * static_cast<float>(step)));
        canvas_.polygon(outline, gradient({0, waterline - height}, color, {0, waterline}, hazed(color, 0.25f)));
    }

    void lake() {
        const Canvas above = canvas_;
        canvas_.rect({{-0.1f, waterline}, {1.1f, 1.1f}}, [&](Vec2 uv) {
            // Depth below the waterline, 0.3 at the bottom of the picture. Its square root packs
            // the ripples tightly at the far shore and widens them towards the viewer; the floor
            // of 0 keeps that root valid.
            const float near = std::max(uv.y - waterline, 0.0f);
            const float wave = noise({uv.x, std::sqrt(near)}, {14, 190}) - 0.5f;
            // The reflection is squeezed by 1.7: the bottom of the picture looks up 0.698 - 0.51 =
            // 0.188, and even the rectangle's end at 1.1 gives 0.018, still on the canvas.
            const Vec2 mirrored(std::clamp(uv.x + (0.003f + 0.05f * near) * wave, 0.0f, 0.999f),
                                waterline - 0.002f - 1.7f * near);
            const Color surface = lerp(above.at(mirrored), mood_.water, 0.25f + 1.7f * near);
            // The sun's path reaches 0.05 to either side at the shore and 0.17 at the bottom. In
            // its middle a wave of 0.08 begins to glint; outside it takes 0.3.
            const float path = 1 - smoothstep(0.0f, 0.05f + 0.4f * near, std::abs(uv.x - mood_.sun.x));
            return lerp(surface, mood_.light, smoothstep(0.3f, 0.42f, wave + 0.22f * path) * (0.12f + 0.5f * path));
        });
    }

    /// A floating rock whose top is centred on `place`.
    void island(Vec2 place, float size, float haze) {
        const Color shade = hazed(lerp(mood_.shore, mood_.rock, 0.4f), haze);
        // Drawn once and shared by the outline and the lit facet, whose corners must coincide.
        const Vec2 tip{random_.range(-0.2f, 0.25f), random_.range(1.15f, 1.5f)};
        const Vec2 knee{random_.range(-0.35f, -0.1f), 0.5f};
        canvas_.polygon(
            placed(
                {{-1, 0}, {1, 0}, {0.86f, 0.45f}, {0.56f, 0.62f}, {0.42f, 0.98f}, tip, {-0.5f, 0.8f}, {-0.82f, 0.52f}},
                place, size),
            shade);
        canvas_.polygon(placed({{-1, 0}, {-0.1f, 0.1f}, knee, tip, {-0.5f, 0.8f}, {-0.82f, 0.52f}}, place, size),
                        lerp(shade, mood_.light, 0.16f));
        canvas_.polygon(placed({{-1, 0}, {-0.5f, 0.1f}, {-0.62f, 0.45f}, {-0.82f, 0.52f}}, place, size),
                        lerp(shade, mood_.light, 0.34f));
        const Color turf = hazed(lerp(mood_.shore, mood_.light, 0.62f), haze);
        const auto top = [&](float drop) {
            return placed({{-1.06f, drop},
                           {-0.6f, -0.16f},
                           {0.5f, -0.18f},
                           {1.06f, drop - 0.02f},
                           {0.62f, 0.15f + drop},
                           {-0.45f, 0.18f + drop}},
                          place, size);
        };
        canvas_.polygon(top(0.09f), lerp(shade, turf, 0.42f)).polygon(top(0), turf);
    }

    /// A figure in mid-leap, `size` tall, with a trailing cloak and a rim of light.
    void runner(Vec2 hip, float size, float facing, Color cloak) {
        // Called twice: first all in the light colour, shifted up and left, then in the real
        // colours on top, which leaves a bright rim.
        const auto figure = [&](Vec2 origin, Color body, Color cloth) {
            const auto limb = [&](std::vector<Vec2> joints) {
                // The joints describe a leap to the right, and a `facing` of -1 mirrors them.
                for (Vec2& joint : joints)
                    joint.x *= facing;
                return placed(std::move(joints), origin, size);
            };
            canvas_.polygon(limb({{0.13f, -0.34f},
                                  {-0.2f, -0.43f},
                                  {-0.62f, -0.38f},
                                  {-0.46f, -0.28f},
                                  {-0.56f, -0.14f},
                                  {-0.18f, -0.18f}}),
                            cloth);
            canvas_.stroke(limb({{0, 0}, {0.11f, -0.27f}}), 0.17f * size, body)
                .disc(limb({{0.18f, -0.44f}}).front(), 0.085f * size, body);
            canvas_.stroke(limb({{0, 0}, {0.27f, 0.0f}, {0.25f, 0.26f}, {0.33f, 0.28f}}), 0.085f * size, body);
            canvas_.stroke(limb({{0, 0}, {-0.16f, 0.21f}, {-0.42f, 0.25f}, {-0.45f, 0.32f}}), 0.085f * size, body);
            canvas_.stroke(limb({{-0.22f, -0.07f}, {-0.12f, -0.22f}, {0.11f, -0.3f}, {0.28f, -0.21f}, {0.43f, -0.33f}}),
                           0.06f * size, body);
        };
        figure(hip - 0.014f * size, mood_.light, mood_.light);
        figure(hip, lit(mood_.shore, 0.8f), cloak);
    }

    /// Stepping stones from the near bank up to a beacon, with runners between them.
    void course() {
        const Vec2 stones[] = {{0.345f, 0.745f}, {0.49f, 0.69f},  {0.605f, 0.635f}, {0.7f, 0.585f},   {0.775f, 0.525f},
                               {0.815f, 0.455f}, {0.78f, 0.395f}, {0.735f, 0.35f},  {0.755f, 0.295f}, {0.785f, 0.25f},
                               {0.76f, 0.21f},   {0.73f, 0.18f},  {0.7f, 0.155f},   {0.672f, 0.138f}};
        // Shrinks from 0.072 for the first stone to about 0.0075 for the fourteenth.
        const auto size_of = [](std::size_t index) { return 0.072f * std::pow(0.84f, static_cast<float>(index)); };
        const Vec2 summit(0.64f, 0.128f);
        canvas_.stroke({summit, {summit.x, -0.1f}}, 0.012f,
                       gradient(summit, with_alpha(mood_.light, 0.7f), {summit.x, -0.05f}, with_alpha(mood_.light, 0)),
                       {.soft = 0.016f});
        canvas_.glow(summit, 0.11f, mood_.light)
            .polygon(placed(star(Vec2(0), 1, 0.14f, 4), summit, 0.035f), rgb(0xFFFFFF));
        // Goes from far to near, so that nearer stones overlap farther ones. Testing before
        // decrementing lets the unsigned index reach 0 and stop.
        for (std::size_t index = std::size(stones); index-- > 0;)
            island(stones[index], size_of(index), 0.018f * static_cast<float>(index));

        // Each number is the stone being left, so it must not be the last one. From stone 5 the
        // way goes from x 0.815 back to 0.78, so that runner faces left.
        const std::pair<std::size_t, Color> racers[] = {{0, rgb(0xE8442E)}, {2, rgb(0xFFC23A)}, {5, rgb(0x38D0F0)}};
        for (const auto& [from, cloak] : racers) {
            const Vec2 hip = lerp(stones[from], stones[from + 1], 0.48f) - Vec2(0, 1.45f * size_of(from));
            runner(hip, 1.55f * size_of(from), signum(stones[from + 1].x - stones[from].x), cloak);
        }
    }

    /// The dark foreground that frames the view, from the edge at `edge` inwards by `reach`.
    void bank(float edge, float reach) {
        const std::uint32_t seed = next_seed();
        // `along` is 0 at the picture's edge and 1 at the inner end, where the ground lies at
        // about 0.8 + 0.21 + 0.05 = 1.06, below the picture. A negative `reach` extends the bank
        // leftwards.
        const auto crest = [&](float along) {
            return Vec2(edge + reach * along,
                        0.8f + 0.21f * along * along * along + 0.05f * along + 0.014f * jagged(9 * along, seed));
        };
        const Color color = lit(mood_.shore, 0.62f);
        // Works outwards to the edge, where the growth is taller: the factor is 1.75 - 2.2 * 0.62
        // = 0.39 at the start and 1.75 at the edge. A start beyond 0.8 would make the height
        // negative.
        for (float along = 0.62f; along > -0.05f; along -= random_.range(0.09f, 0.16f))
            growth(crest(along) + Vec2(0, 0.012f),
                   std::abs(reach) * (1.75f - 2.2f * along) * random_.range(0.75f, 1.1f), color);
        std::vector<Vec2> outline{{edge - 0.1f * reach, 1.1f}};
        for (int step = -2; step <= 40; ++step)
            outline.push_back(crest(static_cast<float>(step) / 40));
        canvas_.polygon(outline, color);
    }

    const Mood& mood_;
    float aspect_;
    Canvas canvas_;
    Xorshift64 random_;
};

} // namespace

RgbaImage paint_vista(std::string_view name, int width, int height) {
    // An unknown name falls back to the first row together with its seed, so all unknown names
    // share one picture.
    const auto* const mood = std::ranges::find(moods, name, &Mood::name);
    return Painter(mood == std::end(moods) ? moods[0] : *mood, width, height).paint();
}

} // namespace standin
