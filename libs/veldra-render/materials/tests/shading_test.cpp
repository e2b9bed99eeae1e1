/*
 * Renders a wall with one material at a time and compares its middle pixel with a value worked out
 * on the CPU, which checks the shaders number by number. The fixture holds the texture coordinates
 * constant over the wall and switches off what could alter the picture after shading; `wall_with`
 * then spawns, shoots and despawns. The shader tables are drawn premultiplied over a blue
 * backdrop, so one pixel tells both colour and opacity. A loop steps the shader number along with
 * the rows of such a table, so the order of the rows matters. The tests of quads and cut-away
 * scenery keep their entities alive over several shots.
 */
#include "veldra-engine/testing/photo_studio.hpp"
#include "veldra-formats/wmo/root.hpp"
#include "veldra-render/materials/liquid_material.hpp"
#include "veldra-render/materials/m2_material.hpp"
#include "veldra-render/materials/materials_plugin.hpp"
#include "veldra-render/materials/particle_material.hpp"
#include "veldra-render/materials/quads.hpp"
#include "veldra-render/materials/see_through.hpp"
#include "veldra-render/materials/terrain_material.hpp"
#include "veldra-render/materials/wmo_material.hpp"
#include "veldra-render/models/m2_model.hpp"

#include <tuple>

namespace veldra::render {
namespace {

// No texel has any blue. Drawn premultiplied over the blue backdrop, a pixel's blue is therefore 1 - alpha.
const Vec4 s1(0.6f, 0.2f, 0, 0.4f), s2(0.2f, 0.8f, 0, 0.2f), s3(0.4f, 0.6f, 0, 0.6f), s4(1, 1, 0, 0.8f);
// The samples without their alphas, since expected colours are worked out in red and green alone.
const Vec2 t1(s1), t2(s2), t3(s3);
// Unlit, so that the combiner's result reaches the pixel without any lighting.
const StandardMaterial alpha_probe{.unlit = true, .alpha_mode = AlphaMode::Premultiplied};
const Color backdrop = Color::hex(0x0000ff);

// The pixel expected where a shader puts out `color` and `alpha`. The colour is not multiplied by
// the alpha here, so a caller who expects that must pass the product. An alpha of 0.4, for
// example, lets 0.6 of the backdrop's blue through.
Color probed(Vec2 color, float alpha) {
    return Color::linear(color.x, color.y, 1 - alpha);
}

/// A camera that looks straight at a wall, which fills its view.
struct Shading : PhotoStudio {
    // With an odd side, pixel (32, 32) has its centre on the camera's axis, at 32.5 of 65.
    Shading() : PhotoStudio({65, 65}) {
        app.add_plugin<MaterialsPlugin>();
        // Lit materials then get nothing but the lights that a test spawns.
        world.edit_resource<AmbientLight>().brightness = 0;
        // Multisampling, tone mapping and dithering could each move the pixel away from the number
        // that the shader gave.
        camera = world.spawn(
            Camera{.clear_color = backdrop, .multisampling = false, .tone_mapping = false, .dithering = false},
            Transform::from_xyz(0, 0, 5));
        // With the same coordinates at all four corners, the interpolated ones are constant too:
        // uv0 is (0.1, 0.2) and uv1 is (0.3, 0.4) wherever the wall is hit.
        wall_mesh.uv0.assign(4, {0.1f, 0.2f});
        wall_mesh.uv1.assign(4, {0.3f, 0.4f});
    }

    /// Its texels are plain numbers.
    template <class Paint>
    Handle<Image> paint(std::uint32_t side, Paint value_at) {
        std::vector<std::uint8_t> bytes;
        for (std::uint32_t texel = 0; texel < side * side; ++texel) {
            // `value_at` gets the centre of the texel: the first one of a side of 255 lies at 0.5
            // / 255. Rows run along v.
            const Vec4 value = value_at((Vec2(texel % side, texel / side) + 0.5f) / static_cast<float>(side));
            for (int channel = 0; channel < 4; ++channel)
                bytes.push_back(round_to<std::uint8_t>(value[channel] * 255));
        }
        // Marked linear, so that a byte of 102 is sampled as 0.4 and not decoded from sRGB.
        return add(Image::rgba8(side, side, bytes, ColorSpace::Linear));
    }

    // One texel gives the same value at any coordinates, which keeps them out of the result.
    Handle<Image> plain(Vec4 value) {
        return paint(1, [&](Vec2) { return value; });
    }

    /// Shows the coordinates at which it is sampled.
    Handle<Image> ruler() {
        // With 255 texels a side, neighbours differ by one step of an 8-bit channel.
        return paint(255, [](Vec2 uv) { return Vec4(uv, 0, 1); });
    }

    // Returns the middle pixel of the wall. `wall_mesh` is added anew on each call, so a test may
    // change its coordinates or colours between calls. The wall is despawned before returning, or
    // it would stand in the way of the next one.
    template <class Material>
    Color wall_with(Material material, Transform place = {}) {
        const Entity wall = world.spawn(MeshInstance{add(wall_mesh)}, MeshMaterial{add(std::move(material))}, place);
        const Color seen = shoot().pixel(32, 32);
        world.despawn(wall);
        return seen;
    }

    /// Of `turned_wall`, in view space.
    const Transform turned_wall = Transform::from_rotation(rotation_yxz(0.3f, -0.2f, 0));
    // These three are initialised in the order of their declaration, each from the one before.
    const Vec3 normal = turned_wall.back();
    // The camera looks along -z without being turned, so view space and world space have the same
    // axes here.
    const Vec3 reflection = reflect(-axis_z, normal);
    // The usual sphere mapping, with v pointing down. An unturned wall would reflect straight back
    // along +z and give (0.5, 0.5); the turn moves the result off that middle, so that a wrong
    // sign shows.
    const Vec2 sphere_map = 0.5f + Vec2(reflection.x, -reflection.y) / (2 * length(reflection + axis_z));

    Mesh wall_mesh = Mesh::rectangle(Vec2(20));
    Entity camera;
};

TEST_F(Shading, EveryModelCombiner) {
    const Vec2 c(0.9f, 0.7f), none(0);
    const Vec4 w(0.3f, 0.6f, 0.5f, 1);
    // `masked` comes to (0.384, 0.272): 2 x t1 x t2 is (0.24, 0.32), and 0.4 of the way to t1
    // follows. `tinted` comes to (0.504, 0.192).
    const Vec2 masked = mix(2.0f * t1 * t2, t1, s1.a), tinted = t1 * mix(Vec2(1), t2, s2.a);
    // Mixed in two steps, by 0.6 and then 0.5, alpha included: the alpha goes from 0.4 to 0.28 and
    // then to 0.44.
    const Vec4 faded = mix(mix(s1, s2, w.g), s3, w.b);
    const float glow = s3.a * w.b;
    // A row that leaves out its alpha expects the combiner to be opaque, whatever alphas its
    // textures have.
    const struct {
        Vec2 diffuse;
        float alpha = 1;
        Vec2 specular{0};
    } combiners[] = {
        {t1},
        {t1, s1.a},
        {t1 * t2, s2.a},
        {2.0f * t1 * t2, 2 * s2.a},
        {2.0f * t1 * t2},
        {t1 * t2}, // 5
        {t1 * t2, s1.a * s2.a},
        {2.0f * t1 * t2, 2 * s1.a * s2.a},
        {t1, s1.a + s2.a, t2},
        {2.0f * t1 * t2, s1.a},
        {t1, s1.a, t2}, // 10
        {t1 * t2, s1.a},
        {masked},
        {t1, 1, t2 * s2.a},
        {t1, 1, t2 * s2.a * (1 - s1.a)},
        {masked, 1, t3 * s3.a * w.b}, // 15
        {t1, s1.a, t2 * s2.a},
        {t1, s1.a + s2.a * (0.3f * s2.r + 0.59f * s2.g), t2 * s2.a * (1 - s1.a)},
        {mix(mix(t1, t2, s2.a), t1, s1.a)},
        {mix(2.0f * t1 * t2, t3, s3.a)},
        {t1, 1, t2 * s2.a * w.g}, // 20
        {t1, s1.a + s2.a, t2 * (1 - s1.a)},
        {mix(t1 * t2, t1, s1.a)},
        {t1, s1.a, t2 * s2.a * w.g},
        {mix(t1, t2, s2.a), 1, t1 * s1.a * w.r},
        {masked * (1 - glow), 1, t3 * glow}, // 25
        {faded, faded.a},
        {mix(mix(2.0f * t1 * t2, t3, s3.a), t1, s1.a)},
        {faded, faded.a * s4.a},
        {mix(t1, t2, s2.a)},
        {mix(tinted, t3, s3.a), s1.a}, // 30
        {tinted, s1.a},
        {mix(tinted, t3, s3.a)},
        {t1, s1.a},
        {none, s1.a},
        {t1 * t2 * t3, s1.a * s2.a * s3.a}, // 35
        {t1 * t2, s1.a * s2.a},
        {t1},
    };
    // The mesh colour's blue of 1 has no effect, as it multiplies texels without blue; a combiner
    // that let it through unmultiplied would spoil the alpha read from that channel.
    M2Material material{alpha_probe,
                        {.mesh_color = Vec4(c, 1, 0.9f), .tex_weights = w, .blend_mode = 2},
                        {plain(s1), plain(s2), plain(s3), plain(s4)}};
    for (const auto& [diffuse, alpha, specular] : combiners) {
        EXPECT_TRUE(looks_like(wall_with(material), probed(c * diffuse + specular, 0.9f * alpha), 1))
            << material.params.pixel_shader;
        // Stepped after the check, so that a failure prints the number of the row that failed.
        ++material.params.pixel_shader;
    }
}

// Pixel shader 35 multiplies all three textures, so a single pixel depends on the coordinates of
// each slot. The row number is the vertex shader's number.
TEST_F(Shading, EveryModelCoordinateProgram) {
    M2Material material{alpha_probe,
                        {.tex_matrix1 = Transform::from_xyz(0.5f, 0, 0).matrix(),
                         .tex_matrix2 = Transform::from_scale({3, 2, 1}).matrix(),
                         .pixel_shader = 35}};
    // `a` is uv0 moved by 0.5 along u, and `b` is uv1 scaled by 3 and 2: (0.3, 0.4) becomes (0.9,
    // 0.8). The raw pairs skip the texture matrices.
    const Vec2 a(0.6f, 0.2f), b(0.9f, 0.8f), env = sphere_map, raw_a(0.1f, 0.2f), raw_b(0.3f, 0.4f), zero(0);
    // Slots that a row leaves out are zero vectors, at which `shade` still gives 0.2, 0.4 or 0.6
    // and not nothing. The first row thus expects (0.68, 0.36) x 0.4 x 0.6, about (0.163, 0.086).
    const std::array<Vec2, 3> programs[] = {
        {a}, {env},       {a, b}, {a, env}, {env, a},  {env, env},    {a, env, a},      {a, a}, {a, a, a}, {a},
        {b}, {a, env, b}, {a, b}, {env},    {a, b, a}, {a, b, raw_b}, {b, zero, raw_b}, {a},    {a},       {raw_a}};

    // Each texture weighs its coordinates differently, so that their product tells them apart.
    const auto shade = [](Vec2 uv, int slot) { return mix(Vec2(0.2f + 0.2f * static_cast<float>(slot)), Vec2(1), uv); };
    for (int slot = 0; slot < 3; ++slot) {
        material.textures[slot] = paint(255, [&](Vec2 uv) { return Vec4(shade(uv, slot), 0, 1); });
    }
    for (const auto& [first, second, third] : programs) {
        const std::uint32_t number = material.params.vertex_shader;
        // These three programs fade with the angle at which the surface is seen. The view runs
        // along z, so normal.z is the cosine, here cos 0.3 x cos 0.2 or about 0.936, and the
        // opacity is about 0.88. The textures' own alphas are 1 and leave it as it is.
        const float opacity = number == 9 || number == 12 || number == 13 ? square(normal.z) : 1;
        const Vec2 product = shade(first, 0) * shade(second, 1) * shade(third, 2);
        EXPECT_TRUE(looks_like(wall_with(material, turned_wall), probed(product, opacity), 1)) << number;
        ++material.params.vertex_shader;
    }
}

// The texture's alpha is 0.4 in each case, so tests of 0.5 and 0.3 fall on either side of it.
TEST_F(Shading, ModelBlendModesCutAndFade) {
    // Mode 0 ignores the alpha test but vanishes at an opacity of 0.003. In mode 1 the mesh's
    // opacity of 0.2 does not make a texel fail: 0.4 x 0.2 is below 0.3, yet the wall stays.
    // Combiner 0 takes no alpha from the texture and passes even a test of 2. Mode 7 keeps its 0.4
    // under a test of 0.5, which cuts mode 5.
    const struct {
        std::uint32_t blend_mode, combiner;
        float alpha_test, opacity;
        Color expected;
    } cases[] = {
        {0, 1, 0.5f, 1, probed(t1, 1)},    {0, 1, 0.5f, 0.003f, backdrop},    {1, 1, 0.5f, 1, backdrop},
        {1, 1, 0.3f, 0.2f, probed(t1, 1)}, {1, 0, 2, 1, probed(t1, 1)},       {5, 1, 0.5f, 1, backdrop},
        {6, 1, 0.3f, 1, probed(t1, s1.a)}, {7, 1, 0.5f, 1, probed(t1, s1.a)},
    };
    M2Material material{alpha_probe, {}, {plain(s1)}};
    for (const auto& [blend_mode, combiner, alpha_test, opacity, expected] : cases) {
        // Apart from mode 1, even the opaque mode is drawn premultiplied, so that an alpha other
        // than 1 would show as blue.
        material.base.alpha_mode = blend_mode == 1 ? AlphaMode::Mask : alpha_probe.alpha_mode;
        // Replaced as a whole, so that nothing carries over from the case before.
        material.params = {.mesh_color = {1, 1, 1, opacity},
                           .pixel_shader = combiner,
                           .blend_mode = blend_mode,
                           .alpha_test = alpha_test};
        EXPECT_TRUE(looks_like(wall_with(material), expected)) << blend_mode << ' ' << alpha_test << ' ' << opacity;
    }
}

// Here the row number is the shader number as a record stores it, so the test also covers the
// translation in `wmo_material`. The last row, 23, lies past that translation table and expects
// the plain first texture.
TEST_F(Shading, EveryBuildingShader) {
    const float b = 0.7f;
    const Vec2 baked(0.5f, 0.8f), dark(0), decal = mix(t1, t2, s2.a), mod2x = 2.0f * t1 * t2;
    // The vertex alpha of 0.7 weighs the first texture, which leaves 0.3 for the second: (0.48,
    // 0.38) with an alpha of 0.34.
    const Vec4 blended = mix(s1, s2, 1 - b);
    // The baked vertex colour scales diffuse but not emissive. Row 9 gives (0.3, 0.16) + (0.028,
    // 0.112) = (0.328, 0.272).
    const struct {
        Vec2 diffuse;
        Vec2 emissive{0};
        float opacity = s1.a;
    } stored[] = {
        {t1},
        {t1},
        {t1},
        {t1, t2 * s1.a, 1},
        {t1, dark, 1},
        {t1, t1 * s1.a * t2, 1}, // 5
        {mix(decal, t1, b)},
        {blended, Vec2(blended) * blended.a * t3},
        {mix(t2, t1, b)},
        {t1, t2 * s2.a * b},
        {t1 * t2}, // 10
        {mix(mix(mod2x, t3, s3.a * b), t1, s1.a)},
        {t1, t1 * s1.a * t2 + t3 * s3.a * b},
        {mix(t2, t1, b), dark, 1},
        {t1 * t2},
        {mix(t2 * (1 - s2.a), t1, b), t2 * s2.a * (1 - b)}, // 15
        {t1},
        {mix(mod2x + t3 * s3.a * b, t1, s1.a), dark, 1},
        {mix(decal, t1, b) * t3 * 2.0f},
        {mix(t1, mod2x, b)},
        {mix(decal, t1, s3.a) * t3 * 2.0f}, // 20
        {t1},
        {t1},
        {t1},
    };
    // Red and green carry the baked light, and alpha the weight between layers.
    wall_mesh.colors.assign(4, Vec4(baked, 1, b));
    const HashMap<std::uint32_t, Handle<Image>> images{{1, plain(s1)}, {2, plain(s2)}, {3, plain(s3)}};
    formats::WmoMaterial record{.blend_mode = 2, .texture1 = 1, .texture2 = 2, .texture3 = 3};
    for (const auto& [diffuse, emissive, opacity] : stored) {
        WmoMaterial material = wmo_material(&record, true, images);
        // Mode 2 would give ordinary blending, which mixes colour and opacity in the pixel; the
        // probe's mode keeps them apart.
        material.base.alpha_mode = alpha_probe.alpha_mode;
        EXPECT_TRUE(looks_like(wall_with(material), probed(diffuse * baked + emissive, opacity), 1)) << record.shader;
        ++record.shader;
    }

    // Mode 1 cuts at 128 / 255, about 0.502: the first texture's 0.4 falls below it and the
    // third's 0.6 above. The loop has left `record.shader` beyond the table, so the first texture
    // is shown alone.
    record.blend_mode = 1;
    EXPECT_TRUE(looks_like(wall_with(wmo_material(&record, true, images)), backdrop));
    record.texture1 = 3;
    EXPECT_TRUE(looks_like(wall_with(wmo_material(&record, true, images)), probed(t3 * baked, 1)));
}

// The ruler sits in the layer under test, and the other textures are chosen so that the combiner
// passes it on unchanged.
TEST_F(Shading, BuildingLayersTakeTheirCoordinates) {
    const auto layer = [&](std::uint32_t program, bool third) {
        // For the third layer, a second layer without alpha leaves the first one's 0.5, and 0.5 x
        // 2 x ruler is the ruler itself. For the second, a first layer of 1 drops out of the
        // product.
        const Handle<Image> second = third ? plain({0, 0, 0, 0}) : ruler();
        return wall_with(
            WmoMaterial{alpha_probe, {program, third ? 17u : 99u}, plain(Vec4(third ? 0.5f : 1)), second, ruler()},
            turned_wall);
    };
    EXPECT_TRUE(looks_like(layer(0, false), probed({0.3f, 0.4f}, 1)));
    EXPECT_TRUE(looks_like(layer(1, false), probed(reflection, 1)));
    EXPECT_TRUE(looks_like(layer(2, false), probed(sphere_map, 1)));
    EXPECT_TRUE(looks_like(layer(0, true), probed({0.1f, 0.2f}, 1)));
    EXPECT_TRUE(looks_like(layer(2, true), probed({0.3f, 0.4f}, 1)));
    EXPECT_TRUE(looks_like(layer(5, true), probed(reflection, 1)));

    // The camera now faces the point (3, 0, 1) of the wall. The expected pair is 0.24 times that
    // point's z and x, not a value from the mesh, and the first texture, left empty, must count as
    // white.
    world.edit<Transform>(camera)->translation.x = 3;
    const WmoMaterial ground{alpha_probe, {6, 99}, {}, ruler()};
    EXPECT_TRUE(looks_like(wall_with(ground, Transform::from_xyz(0, 0, 1)), probed({0.24f, 0.72f}, 1)));
}

TEST_F(Shading, AnInteriorIgnoresTheSunButTakesLampsAsAFigureDoes) {
    const formats::WmoMaterial record;
    world.spawn(PointLight{.intensity = 200'000}, Transform::from_xyz(1, 0, 3));
    // Measured before the sun is spawned, since the standard material would take its light and no
    // longer serve as the reference.
    const Color figure = wall_with(StandardMaterial{.roughness = 1, .reflectance = 0});
    // Neither near black nor near full, so that missing or extra light would change the pixel.
    ASSERT_TRUE(figure.r > 0.2f && figure.r < 0.9f);

    world.spawn(DirectionalLight{}, Transform{});
    // Black baked light must not dim the lamp's either.
    wall_mesh.colors.assign(4, {0, 0, 0, 1});
    EXPECT_TRUE(looks_like(wall_with(wmo_material(&record, true, {})), figure));
}

TEST_F(Shading, TerrainLayersCrossFadeOrBlendByHeight) {
    const Vec3 opacity(0.4f, 0.2f, 0.2f);
    TerrainMaterial material{.base = {.unlit = true},
                             .params = {.repeats = {4, 1, 1, 1}},
                             .layers = {ruler(), plain(s1), plain(s2), plain(s3)},
                             .alpha = plain(Vec4(opacity, 1)),
                             .heights = {plain(s1), plain(s3)}};
    // Layer 0 repeats 4 times, so its ruler is read at (0.4, 0.8). Each further layer is laid over
    // the result so far: `two` is (0.48, 0.56) and `three` is (0.424, 0.608).
    const Vec2 t0(0.4f, 0.8f), two = mix(t0, t1, opacity.r), three = mix(two, t2, opacity.g);
    // A count of 0 still shows the lowest layer.
    for (const auto& [count, color] : {std::pair{0u, t0}, {2u, two}, {3u, three}, {4u, mix(three, t3, opacity.b)}}) {
        material.params.layer_count = count;
        EXPECT_TRUE(looks_like(wall_with(material), probed(color, 1))) << count;
    }
    // Two layers need only the red channel of the alpha map, and three the red and green.
    TerrainMaterial fewer_channels = material;
    fewer_channels.params.layer_count = 2;
    // A byte of 102 is the 0.4 of `opacity.r`; the 51 below is its 0.2.
    fewer_channels.alpha = add(Image{.format = PixelFormat::R8, .color_space = ColorSpace::Linear, .pixels = {102}});
    EXPECT_TRUE(looks_like(wall_with(fewer_channels), probed(two, 1)));
    fewer_channels.params.layer_count = 3;
    fewer_channels.alpha =
        add(Image{.format = PixelFormat::Rg8, .color_space = ColorSpace::Linear, .pixels = {102, 51}});
    EXPECT_TRUE(looks_like(wall_with(fewer_channels), probed(three, 1)));
    // Chunks that share a material read their alpha map from one array, at the layer that their uv1 names.
    TerrainMaterial shared = fewer_channels;
    // Three maps of one texel, two bytes each: both upper layers full, both absent, and the
    // opacities used before. They should show t2, t0 and `three`.
    shared.alpha = add(Image{.format = PixelFormat::Rg8,
                             .color_space = ColorSpace::Linear,
                             .array_layers = 3,
                             .pixels = {255, 255, 0, 0, 102, 51}});
    shared.alpha_in_array = true;
    for (const auto& [layer, color] : {std::pair{0.0f, t2}, {1.0f, t0}, {2.0f, three}}) {
        wall_mesh.uv1.assign(4, {layer, 0.0f});
        EXPECT_TRUE(looks_like(wall_with(shared), probed(color, 1))) << layer;
    }

    // The weights come to 0.4 x 2.5, 0.4 x 4 and 0.2 x 2, of which 0.4, 1.6 and nothing are kept.
    material.params = {material.params.repeats, {5, 5, 1, 1}, {0.5f, 1, 1, 1}, 3, true};
    // The heights are 5 x 0.4 + 0.5, 5 x 0.6 + 1 and, with an empty and so white height image, 1 +
    // 1. The lowest layer's 0.4 is what the opacities 0.4 and 0.2 leave of 1. The kept amounts add
    // up to 2, which makes the shares 0.2 and 0.8.
    EXPECT_TRUE(looks_like(wall_with(material), probed(t0 * 0.2f + t1 * 0.8f, 1)));
    // The same heights in the alpha of the layers' own images.
    TerrainMaterial joined = material;
    // The alphas equal those of the two height images, so the result must not change, although
    // `heights` is emptied.
    joined.layers[0] = paint(255, [&](Vec2 uv) { return Vec4(uv, 0, s1.a); });
    joined.layers[1] = plain(Vec4(t1, 0, s3.a));
    joined.heights = {};
    joined.height_in_alpha = {true, true};
    EXPECT_TRUE(looks_like(wall_with(joined), probed(t0 * 0.2f + t1 * 0.8f, 1)));
    // Now all weights are zero and there is no sum to divide by; black is expected.
    material.params.height_scale = material.params.height_offset = Vec4(0);
    EXPECT_TRUE(looks_like(wall_with(material), Color::black));
}

// The standard material is the reference: the same base and texture, on the same turned wall, must
// give the same pixel.
TEST_F(Shading, TerrainAndModelsAreLitAndFoggedAsTheStandardMaterialIsWhateverItsRoughnessAndMetal) {
    world.edit_resource<AmbientLight>().brightness = 1500;
    world.spawn(DirectionalLight{.illuminance = 4000}, Transform{}.looking_to({0.3f, -0.4f, -1}));
    // Both take the sun, the ambient light and the fog from their own vertex stage, the other lights as they are.
    world.spawn(DirectionalLight{.color = Color::hex(0xff8040), .illuminance = 2000},
                Transform{}.looking_to({-1, 0, -1}));
    // The middle of the wall is 5 away, inside the fog but not lost in it, so both the light and
    // the fog count in the pixel.
    world.insert(camera, DistanceFog{.color = Color::hex(0x4080c0), .start = 2, .end = 9});
    const Handle<Image> ground = plain(s1);
    // Matt non-metals take their reflectivity from constants; the tinted one shows each channel in its place.
    for (const auto& [roughness, metallic, tint] : {std::tuple{1.0f, 0.0f, Color::white},
                                                    {0.4f, 0.0f, Color::white},
                                                    {1.0f, 0.5f, Color::white},
                                                    {1.0f, 0.0f, Color::hex(0x30c0ff)}}) {
        const StandardMaterial base{
            .roughness = roughness, .metallic = metallic, .reflectance = 1, .specular_tint = tint};
        StandardMaterial standard = base;
        standard.base_color_texture = ground;
        const Color expected = wall_with(standard, turned_wall);
        const Color terrain = wall_with(TerrainMaterial{.base = base, .layers = {ground}}, turned_wall);
        EXPECT_TRUE(looks_like(terrain, expected, 1)) << roughness << " " << metallic;
        EXPECT_TRUE(looks_like(wall_with(M2Material{.base = base, .textures = {ground}}, turned_wall), expected, 1))
            << roughness << " " << metallic;
        // Three black walls would agree as well; this makes sure that light arrives.
        EXPECT_GT(terrain.r, 0.05f);
    }
}

TEST_F(Shading, WaterDeepensMirrorsAndGlints) {
    const Color black = Color::black;
    LiquidMaterial water{
        {.look = {Color::hex(0xff0000), Color::hex(0x00ff00), black, black, black, Color::white, 0.2f}}};
    // Turned to face up, and 2000 across.
    const Transform level = Transform::from_rotation(rotation_x(-half_pi)).with_scale(100);
    // The up vector is -z because the usual +y would be parallel to a view straight down.
    const auto look_from = [&](Vec3 eye) { *world.edit<Transform>(camera) = Transform{eye}.looking_at({}, -axis_z); };
    const auto over_backdrop = [](Vec2 color, float alpha) { return probed(color * alpha, alpha); };

    // Too far for waves, and straight down or up, where 2 % is mirrored.
    wall_mesh.colors.assign(4, {0.25f, 0, 0, 0.5f});
    // The vertex red of 0.25 takes the colour from red to (0.75, 0.25), and 0.98 of that is
    // (0.735, 0.245). The alpha of 0.5 goes halfway from 0.2 to 1, and 0.98 x 0.6 + 0.02 = 0.608.
    for (const float height : {400.0f, -400.0f}) {
        look_from({0, height, 0});
        EXPECT_TRUE(looks_like(wall_with(water, level), over_backdrop({0.735f, 0.245f}, 0.608f))) << height;
    }
    water.sparkle = plain(s2);
    water.params.sparkle_strength = 0.5f;
    EXPECT_TRUE(looks_like(wall_with(water, level), over_backdrop(Vec2(0.735f, 0.245f) + t2 * 0.2f, 0.608f)));
    // Molten liquid shows its texture as it is and opaque, whatever the depth colours of the
    // vertices.
    EXPECT_TRUE(looks_like(wall_with(LiquidMaterial{{.molten = true}, plain(s2)}, level), probed(t2, 1)));

    // At a grazing angle it mirrors the red wall that stands behind it, where the camera keeps a copy of the picture,
    // and otherwise only the black sky.
    water = {{.look = {black, black, black, black, black, Color::hex(0x00ff00), 1}}};
    world.spawn(MeshInstance{add(Mesh::rectangle(Vec2(200)))}, Transform::from_xyz(0, 0, -300),
                MeshMaterial{add(StandardMaterial{.base_color = Color::hex(0xff0000), .unlit = true})});
    look_from({0, 40, 400});
    EXPECT_TRUE(looks_like(wall_with(water, level), probed({0, 0}, 1)));
    world.insert(camera, ScreenTransmission{});
    // Schlick's approximation. The cosine is 40 / 402, about 0.1, so about 0.60 is mirrored,
    // against 0.02 from straight above.
    const float fresnel = 0.02f + 0.98f * std::pow(1 - normalize(Vec2(400, 40)).y, 5.0f);
    EXPECT_TRUE(looks_like(wall_with(water, level), probed({0.85f * fresnel, 0}, 1)));

    // Its mirrored direction misses the eye by about 7 degrees, which brings the glint down from 3
    // to about 0.55, where it does not clip. The look makes it green, apart from the red of the
    // mirrored wall.
    world.spawn(DirectionalLight{}, Transform{}.looking_to({50, -40, 400}));
    const float glint = 3 * std::pow(dot(normalize(Vec3(0, 40, 400)), normalize(Vec3(50, 40, 400))), 220.0f);
    EXPECT_TRUE(looks_like(wall_with(water, level), probed({0.85f * fresnel, glint}, 1)));
}

TEST_F(Shading, WaterFadesIntoTheFogByItsDistanceFromTheEye) {
    LiquidMaterial water{{.look = {Color::hex(0xff0000), Color::hex(0x00ff00), Color::black, Color::black, Color::black,
                                   Color::white, 0.2f}}};
    wall_mesh.colors.assign(4, {0.25f, 0, 0, 0.5f});
    *world.edit<Transform>(camera) = Transform::from_xyz(0, 400, 0).looking_at({}, -axis_z);
    // A quarter of the way into the fog, too far for waves, and straight down, where 2 % is mirrored; thin fog covers
    // as much less as its density is.
    const Transform level = Transform::from_rotation(rotation_x(-half_pi)).with_scale(100);
    for (const float density : {1.0f, 0.5f}) {
        world.insert(camera, DistanceFog{.color = Color::hex(0x00ff00, density), .start = 300, .end = 700});
        // The eye is 400 away, and (400 - 300) / (700 - 300) is 0.25. At full density the colour
        // becomes about (0.551, 0.434). The fog changes the colour only: the alpha stays at 0.608
        // and still multiplies it.
        const Vec2 fogged = lerp(Vec2(0.735f, 0.245f), Vec2(0, 1), 0.25f * density);
        EXPECT_TRUE(looks_like(wall_with(water, level), probed(fogged * 0.608f, 0.608f))) << density;
    }
}

TEST_F(Shading, QuadsComeFromTheirBlockEvenAfterTheArenaHasGrown) {
    auto& arena = world.edit_resource<QuadArena>();
    const Handle<Mesh> mesh = quad_block_for(world.edit_resource<QuadMeshes>(), world.edit_resource<Assets<Mesh>>(), 2);
    const Quad quad{{0, 0, 0, 0.4f},    {2, 0, 0, 0.8f},       {0, 2, 0, 0},
                    {1, 0.5f, 1, 0.8f}, {0.5f, 0, 0.5f, 0.5f}, {0.6f, 0.1f, 0.5f, 0}};
    // The block has three slots for two quads, as the first slot holds their count. The tag tells
    // the shader where the block starts.
    const Entity block =
        world.spawn(MeshInstance{mesh}, MeshTag{quad_block_alloc(arena, 3)}, NoFrustumCulling{},
                    MeshMaterial{add(QuadMaterial{{.base_color_texture = ruler(), .unlit = true}, arena.buffer()})});
    // Reads the tag at each call, so it follows the block when the test moves it.
    const auto show = [&](std::vector<Quad> quads) {
        write_quad_block(arena, world.get<MeshTag>(block)->value, 2, quads);
        return shoot();
    };
    // `right` and `up` reach from the centre to the edges, so the point lies 0.51 of the way along
    // both. Its uv is 0.5 + 0.5 x 0.755 = 0.877 and 0.5 x 0.245 = 0.123, as v runs down, and the
    // quad's colour halves the green.
    EXPECT_TRUE(looks_like(color_at(show({quad}), camera, {1.019f, 1.019f, 0}), probed({0.877f, 0.061f}, 1)));
    EXPECT_TRUE(looks_like(show({}).pixel(32, 32), backdrop)) << "stale slots stay hidden";

    // Makes the arena outgrow its buffer. The material was made before that and is not touched, so
    // its handle must lead to the grown buffer.
    arena.alloc_block(40'000);
    world.insert(block, MeshTag{quad_block_alloc(arena, 3)});
    EXPECT_TRUE(looks_like(show({quad}).pixel(32, 32), probed({0.75f, 0.125f}, 1)));

    const auto layered =
        add(ParticleMaterial{{.color_scale = 1.2f}, ruler(), ruler(), ruler(), arena.buffer(), AlphaMode::Add});
    // The component's type depends on the material, so inserting the other one would not replace
    // it.
    world.remove<MeshMaterial<QuadMaterial>>(block);
    world.insert(block, MeshMaterial{layered});
    // The colour's alpha of 0.8 scales the sum that is added, about (0.717, 0.045) in all. Adding
    // leaves the backdrop's blue whole, which `probed` expresses as an alpha of 0.
    const Vec2 two_layers = Vec2(0.75f, 0.125f) * Vec2(0.8f, 0.3f) * std::pow(1.2f, 2.2f) * 0.8f;
    EXPECT_TRUE(looks_like(shoot().pixel(32, 32), probed(two_layers, 0)));
    edit(layered).params.three_colors = true;
    EXPECT_TRUE(looks_like(shoot().pixel(32, 32), probed(two_layers * Vec2(0.9f, 0.4f), 0)));
    // Above the quad's alpha of 0.8, so the quad is discarded.
    edit(layered).params.alpha_test = 0.9f;
    EXPECT_TRUE(looks_like(shoot().pixel(32, 32), backdrop));
}

TEST_F(Shading, SceneryIsCutAwayBeforeAFigureUnlessItIsKeptWhole) {
    const auto scenery = add(M2Material{{.unlit = true}, {.see_through = 1}});
    const Entity root = world.spawn(Transform{});
    world.spawn(MeshInstance{add(wall_mesh)}, MeshMaterial{scenery}, M2Batch{.material = scenery}, ChildOf{root});
    const auto with_target = [&](Vec4 target) {
        world.edit_resource<SeeThrough>().targets = {{0, 0, 5, 9}, target};
        return shoot();
    };
    // Without a target nothing is cut.
    EXPECT_TRUE(looks_like(shoot().pixel(32, 32), Color::white));
    EXPECT_TRUE(looks_like(with_target({0, 0, -1, 3}).pixel(32, 32), Color::white)) << "just before the figure";

    // The figure now stands well behind the scenery. The cut is open near the middle and has ended
    // 1.9 to the side.
    const Image picture = with_target({0, 0, -5, 3.6f});
    EXPECT_TRUE(looks_like(color_at(picture, camera, {0.6f, 0, 0}), backdrop));
    EXPECT_TRUE(looks_like(color_at(picture, camera, {1.9f, 0, 0}), Color::white));
    int rim_cut = 0;
    // At the rim each pixel is either kept or cut, in a pattern and not by blending, so about half
    // of a 4 x 4 block should show the backdrop.
    for (std::uint32_t cell = 0; cell < 16; ++cell) {
        rim_cut += picture.pixel(50 + cell % 4, 30 + cell / 4) == backdrop;
        EXPECT_EQ(picture.pixel(30 + cell % 4, 51 + cell / 4), Color::white) << "below its feet";
    }
    EXPECT_NEAR(rim_cut, 8, 3);
    // The building wall stands before the scenery, whose middle is already cut, so the backdrop
    // shows through only if both are.
    EXPECT_TRUE(looks_like(wall_with(WmoMaterial{}, Transform::from_xyz(0, 0, 1)), backdrop));

    // Set on the root, it has to reach the batch, which is a child.
    world.insert(root, KeepWhole{});
    EXPECT_TRUE(looks_like(shoot().pixel(32, 32), Color::white));
    // Changes the material that the batch was given at first, which must still show while the
    // batch is kept whole.
    edit(scenery).params.mesh_color = {1, 0, 0, 1};
    EXPECT_TRUE(looks_like(shoot().pixel(32, 32), Color::hex(0xff0000))) << "its tracks play on";
}

} // namespace
} // namespace veldra::render
