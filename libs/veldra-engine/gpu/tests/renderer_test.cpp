/*
 * Draws small scenes on a real device and checks the pictures and the renderer's counters. Most
 * tests follow one path: change the world or an asset, call shoot() to draw a frame and get its
 * picture, take the colour at a point of the world with seen(), and compare it with looks_like().
 * stats() describes the latest update, so it has to be read before the next one. The stage draws
 * only frames with a screenshot, except in the fixture that draws each frame; a few tests build an
 * App of their own to run without drawing or without a driver.
 */
#include "veldra-base/os/barrier_meetings.hpp"
#include "veldra-base/os/process.hpp"
#include "veldra-base/os/system_info.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-engine/gpu/tests/stage.hpp"
#include "veldra-engine/render/gizmos.hpp"
#include "veldra-engine/render/mesh_pieces.hpp"

#include <set>

namespace veldra {
namespace {

using Drawing = Stage3d;

TEST_F(Drawing, TexturesStandUprightInEveryFormatAndFollowTheirAsset) {
    // The texels run from the top row down: red and green, then blue and grey. On a card four
    // units wide the quarters are centred at plus and minus 1, which is where the colours are
    // taken.
    Image quarters = Image::rgba8(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 128, 128, 128, 255});
    // Without blending between texels, each quarter shows one texel's colour up to its edge.
    quarters.sampler.filter = Filter::Nearest;
    StandardMaterial material = flat(Color::white);
    const auto image = material.base_color_texture = add(quarters);
    card(material, Vec3(0), 4);
    const Image picture = shoot();
    EXPECT_TRUE(looks_like(seen(picture, {-1, 1, 0}), red));
    EXPECT_TRUE(looks_like(seen(picture, {1, 1, 0}), green));
    EXPECT_TRUE(looks_like(seen(picture, {1, -1, 0}), Color::hex(0x808080), 1));

    // Byte 1 is the green channel of the first texel, so red turns to yellow.
    edit(image).pixels[1] = 255;
    EXPECT_TRUE(looks_like(seen(shoot(), {-1, 1, 0}), {1, 1, 0}));
    // The grey byte 128 now stands for the linear value 128 / 255, about 0.5, instead of being
    // decoded from sRGB first. The change has to reach the texture although the pixels stay the
    // same.
    edit(image).color_space = ColorSpace::Linear;
    EXPECT_TRUE(looks_like(seen(shoot(), {1, -1, 0}), Color::linear(0.5f, 0.5f, 0.5f), 1));

    // One block whose first colour, in 5-6-5 bits, is half-bright green; the other formats put alpha before it.
    const Bytes block{0x00, 0x04, 0, 0, 0, 0, 0, 0};
    // The bytes 0x00, 0x04 are the little-endian value 0x0400, whose six green bits hold 32 of 63.
    // Widened to eight bits that is (32 << 2) | (32 >> 4) = 130, or 0x82. The index bits are all
    // zero, so each texel takes this first colour.
    for (const PixelFormat format : {PixelFormat::Bc1, PixelFormat::Bc2, PixelFormat::Bc3}) {
        // Eight bytes of 0xff make the alpha half of a Bc2 or Bc3 block fully opaque.
        Bytes pixels(format == PixelFormat::Bc1 ? 0 : 8, 0xff);
        pixels.insert(pixels.end(), block.begin(), block.end());
        // Replaces the whole image, so the sampler and the colour space set above return to their
        // defaults as well.
        edit(image) = {.width = 4, .height = 4, .format = format, .pixels = pixels};
        EXPECT_TRUE(looks_like(seen(shoot()), Color::hex(0x008200))) << int(format);
    }

    // A far or small mesh shows the last mip level, which is blue.
    Bytes levels;
    // The levels are 4x4, 2x2 and 1x1 texels, and each takes a whole block of 8 bytes, even where
    // it is smaller than a block: 24 bytes in all.
    for (int level = 0; level < 2; ++level)
        levels.insert(levels.end(), block.begin(), block.end());
    // 0x001f sets the five lowest bits of the 5-6-5 colour, which is full blue.
    levels.insert(levels.end(), {0x1f, 0, 0, 0, 0, 0, 0, 0});
    edit(image) = {.width = 4, .height = 4, .format = PixelFormat::Bc1, .mip_count = 3, .pixels = levels};
    Mesh minified = Mesh::rectangle(Vec2(1));
    for (Vec2& uv : minified.uv0)
        uv *= 100;
    const Entity placed = place(minified, material, {4, 0, 0});
    EXPECT_TRUE(looks_like(seen(shoot(), {4, 0, 0}), blue));

    // Between two levels the software device shows one of them, never a blend: green at 4x4, blue below.
    levels.assign(block.begin(), block.end());
    for (int level = 1; level < 3; ++level)
        levels.insert(levels.end(), {0x1f, 0, 0, 0, 0, 0, 0, 0});
    edit(image).pixels = levels;
    // Eleven steps from 1.6 to about 14.9 repeats, each a quarter more than the last, pass over
    // the change from the first level to the smaller ones. Any blend on the way would give a
    // colour that is neither of the two.
    for (float repeats = 1.6f; repeats < 16.0f; repeats *= 1.25f) {
        Mesh between = Mesh::rectangle(Vec2(1));
        for (Vec2& uv : between.uv0)
            uv *= repeats;
        edit(world.get<MeshInstance>(placed)->mesh) = between;
        const Color color = seen(shoot(), {4, 0, 0});
        EXPECT_TRUE(looks_like(color, blue) || looks_like(color, Color::hex(0x008200))) << repeats;
    }

    const LogCapture log;
    // One byte short of the 24, the image cannot be used. The card is then drawn as if it had no
    // texture, in its white base colour, and the log says so once.
    edit(image).pixels.pop_back();
    EXPECT_TRUE(looks_like(seen(shoot()), Color::white));
    EXPECT_EQ(log.count("pixels are missing"), 1);
}

TEST_F(Drawing, AnImageWhoseEditsNameTheirRowsHasOnlyThoseCopied) {
    // Four rows, seen on the card from the top down.
    Image stripes = Image::filled(1, 4, red);
    stripes.sampler.filter = Filter::Nearest;
    StandardMaterial material = flat(Color::white);
    const auto image = material.base_color_texture = add(stripes);
    card(material, Vec3(0), 4);
    const auto row_colors = [&] {
        const Image picture = shoot();
        std::vector<Color> colors;
        // The card reaches from y = 2 down to -2, so each of the four rows is one unit high and
        // these are their middles.
        for (const float y : {1.5f, 0.5f, -0.5f, -1.5f})
            colors.push_back(seen(picture, {0, y, 0}));
        return colors;
    };
    const auto paint = [&](Image& picture, std::uint32_t row, Color color) {
        std::ranges::copy(Image::filled(1, 1, color).pixels, picture.pixels.begin() + row * 4);
    };
    const auto shows = [](const std::vector<Color>& colors, std::initializer_list<Color> wanted) {
        return std::ranges::equal(colors, wanted, [](Color a, Color b) { return looks_like(a, b); });
    };
    EXPECT_TRUE(shows(row_colors(), {red, red, red, red}));

    // The last row is written without being named, which only shows that it is not copied.
    Image& named = edit(image);
    paint(named, 1, green);
    paint(named, 3, blue);
    // The end is exclusive: this names row 1 alone. Row 3 therefore still shows red, although its
    // pixels are blue by now.
    named.note_rows_written(1, 2);
    EXPECT_TRUE(shows(row_colors(), {red, green, red, red}));

    // One edit of two that names nothing has all copied.
    Image& first = edit(image);
    paint(first, 0, green);
    first.note_rows_written(0, 1);
    // Asking for the image to edit and naming no rows counts as a change of unknown extent. The
    // whole image is copied, which also brings out the blue row 3 left over from before.
    edit(image);
    EXPECT_TRUE(shows(row_colors(), {green, green, red, blue}));

    // A picture put in its place keeps none of the rows that edits of its own named: all of it is copied.
    Image replacement = Image::filled(1, 4, blue);
    replacement.sampler.filter = Filter::Nearest;
    replacement.note_rows_written(3, 4);
    // If the replacement's note of row 3 were believed, the first three rows would keep their old
    // colours on the device.
    edit(image) = replacement;
    EXPECT_TRUE(shows(row_colors(), {blue, blue, blue, blue}));
}

TEST_F(Drawing, ThePictureFollowsEntitiesMeshesAndMaterials) {
    // The mesh starts without vertices, which has to draw nothing rather than fail; it is filled
    // in place later.
    const auto mesh = add(Mesh{});
    const Entity parent = world.spawn(Transform{}, Visibility::Inherited);
    const Entity child = world.spawn(MeshInstance{mesh}, MeshMaterial{add(flat(Color::white))}, ChildOf{parent});
    EXPECT_TRUE(looks_like(seen(shoot()), Color::black));

    // Neither normals nor indices are given: three positions and their colours are enough for an
    // unlit triangle.
    edit(mesh) = {.positions = {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}}, .colors = {3, green.to_linear()}};
    EXPECT_TRUE(looks_like(seen(shoot()), green));
    world.edit<Transform>(parent)->translation.x = 3;
    EXPECT_TRUE(looks_like(seen(shoot(), {3, 0, 0}), green));
    // Far outside the view. The child has no transform of its own here, so the count of zero shows
    // that it is culled by the place it gets from its parent.
    world.edit<Transform>(parent)->translation.x = 30;
    shoot();
    EXPECT_EQ(stats().instances, 0u);

    world.edit<Transform>(parent)->translation.x = 0;
    world.insert(parent, Visibility::Hidden);
    EXPECT_TRUE(looks_like(seen(shoot()), Color::black));
    world.insert(parent, Visibility::Inherited);
    // Leaves two colours for three positions. The mesh must still draw, now in the tint of the
    // other material.
    edit(mesh).colors.pop_back();
    // Materials of different kinds are different component types, so inserting the new one would
    // not replace the old.
    world.remove<MeshMaterial<>>(child);
    world.insert(child, MeshMaterial{add(PuppetMaterial{.tint = blue.to_linear()})});
    EXPECT_TRUE(looks_like(seen(shoot()), blue));
    world.remove<MeshInstance>(child);
    EXPECT_TRUE(looks_like(seen(shoot()), Color::black));
}

TEST_F(Drawing, EachFrameDrawsWhatIsInViewAfterMovesHidingAndRespawns) {
    // Rows of squares over several blocks of entities, most of them out of view, and some changed in each frame.
    const auto square = add(Mesh::rectangle(Vec2(1)));
    const auto material = add(flat(red));
    // All squares share one mesh and one material, so the frames differ only by which entities are
    // drawn.
    const auto spawn_at = [&](float x, float y) {
        return world.spawn(MeshInstance{square}, MeshMaterial{material}, Transform::from_xyz(x, y, 0));
    };
    std::vector<Entity> squares;
    squares.reserve(320);
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 64; ++column)
            squares.push_back(spawn_at(static_cast<float>(column - 32), static_cast<float>(row - 2)));
    }
    // Counts again, from the components alone, what the renderer should have drawn: entities with
    // a material and a layer whose box meets the camera's frustum, or that are not culled at all.
    // It must run after shoot(), since the frame brings these components up to date.
    const auto in_view = [&] {
        const Frustum& frustum = *world.get<Frustum>(camera);
        std::uint64_t count = 0;
        for (auto [drawable, place] : world.query<const Drawable, const GlobalTransform>()) {
            count += drawable.material_kind && drawable.layers != 0 &&
                     (!drawable.is_cullable || frustum.intersects_box(drawable.center, drawable.half_extents));
        }
        return count;
    };

    std::set<std::uint64_t> counts;
    for (std::size_t frame = 0; frame < 8; ++frame) {
        shoot();
        EXPECT_EQ(stats().instances, in_view()) << "frame " << frame;
        counts.insert(stats().instances);
        // Each ninth square, starting from the frame's number, moves 13 units: to the right in
        // even frames, to the left in odd ones. That carries squares into and out of the view.
        for (std::size_t index = frame; index < squares.size(); index += 9)
            world.edit<Transform>(squares[index])->translation.x += 13 - static_cast<float>(frame % 2) * 26;
        // The indices advance by 5 a frame, so each frame hides, shows, strips or replaces other
        // squares. For frame 0 they are 20, 21, 22 and 24; for frame 1 they are 25, 26, 19 + 5 =
        // 24 and 29, so square 24 is given a material again just after it was respawned.
        world.insert(squares[frame * 5 + 20], frame % 2 ? Visibility::Inherited : Visibility::Hidden);
        world.insert(squares[frame * 5 + 21], NoFrustumCulling{});
        if (frame % 3 == 0) world.remove<MeshMaterial<>>(squares[frame * 5 + 22]);
        if (frame % 3 == 1) world.insert(squares[frame * 5 + 19], MeshMaterial{material});
        // A new square takes the place of the one let go, in the same block.
        world.despawn(squares[frame * 5 + 24]);
        squares[frame * 5 + 24] = spawn_at(static_cast<float>(frame) - 4, 1);
    }
    // Guards the test itself: if the count hardly changed, a renderer that kept an old list could
    // pass.
    EXPECT_GE(counts.size(), 4u) << "the frames saw different counts";
}

/// Squares facing the camera in one mesh, and the range of each as the box and indices of a piece or a part.
struct Squares {
    struct At {
        Vec3 center;
        float side = 1;
    };
    Mesh mesh;
    std::vector<MeshPieces::Part> ranges;

    explicit Squares(std::initializer_list<At> squares) {
        for (const At& at : squares) {
            const Mesh square = Mesh::rectangle(Vec2(at.side));
            // Taken before this square's vertices are added. Indices of a square count from its
            // own first vertex, so they have to be moved on by the vertices already there.
            const auto first = static_cast<std::uint32_t>(mesh.positions.size());
            // Pushed before the indices are appended, so that first_index is where they will
            // begin. With 4 vertices and 6 indices a square, the second one has first_index 6 and
            // its indices start from vertex 4.
            ranges.push_back({.center = at.center,
                              .half_extents = {at.side / 2, at.side / 2, 0},
                              .first_index = static_cast<std::uint32_t>(mesh.indices.size()),
                              .index_count = static_cast<std::uint32_t>(square.indices.size())});
            for (const std::uint32_t index : square.indices)
                mesh.indices.push_back(first + index);
            for (const Vec3& position : square.positions)
                mesh.positions.push_back(position + at.center);
            mesh.normals.insert(mesh.normals.end(), square.normals.begin(), square.normals.end());
        }
    }

    // Makes each range a piece of its own and leaves the parts empty, so that a piece is drawn or
    // left out as a whole.
    MeshPieces as_pieces() const {
        MeshPieces pieces;
        for (const MeshPieces::Part& range : ranges)
            pieces.pieces.push_back({.center = range.center,
                                     .half_extents = range.half_extents,
                                     .first_index = range.first_index,
                                     .index_count = range.index_count});
        return pieces;
    }
};

TEST_F(Drawing, AMeshOfPiecesDrawsOnlyThePiecesInViewAndShown) {
    // Three squares in one mesh; the middle one lies far out of view.
    Squares squares{{.center = {-1.5f, 0, 0}}, {.center = {60, 0, 0}}, {.center = {1.5f, 0, 0}}};
    // Only the mesh is moved out; the ranges stay behind in the struct for as_pieces() on the next
    // line.
    const Entity ground = place(std::move(squares.mesh), flat(red));
    world.insert(ground, squares.as_pieces());

    Image picture = shoot();
    EXPECT_TRUE(looks_like(seen(picture, {-1.5f, 0, 0}), red));
    EXPECT_TRUE(looks_like(seen(picture, {1.5f, 0, 0}), red));
    EXPECT_TRUE(looks_like(seen(picture, {0, 0, 0}), Color::black));
    EXPECT_EQ(stats().triangles, 4u) << "the piece out of view costs nothing";
    EXPECT_LE(stats().draw_calls, 2u) << "one where the device draws lists of ranges, else one for each run";

    // With piece 2 hidden and piece 1 out of view, a single range is left, so the count of draws
    // is 1 on any device.
    world.edit<MeshPieces>(ground)->pieces[2].is_shown = false;
    picture = shoot();
    EXPECT_TRUE(looks_like(seen(picture, {-1.5f, 0, 0}), red));
    EXPECT_TRUE(looks_like(seen(picture, {1.5f, 0, 0}), Color::black));
    EXPECT_EQ(stats().triangles, 2u);
    EXPECT_EQ(stats().draw_calls, 1u);

    // Piece 1 is still marked as shown, but it is out of view, so no range remains and not even an
    // empty draw may be issued.
    world.edit<MeshPieces>(ground)->pieces[0].is_shown = false;
    shoot();
    EXPECT_EQ(stats().draw_calls, 0u) << "nothing of it is drawn";
}

TEST_F(Drawing, APieceInViewLeavesOutThoseOfItsPartsThatAreNot) {
    // One piece of two squares, one in view and one far out of it, each a part.
    Squares squares{{.center = {-1.5f, 0, 0}}, {.center = {60, 0, 0}}};
    // The parts index into the same mesh as the pieces do, so the ranges can be used as they are.
    MeshPieces pieces{.parts = squares.ranges};
    // Spans both squares: from -1.5 - 0.5 = -2 to 60 + 0.5 = 60.5. The piece is therefore in view
    // itself, and only a test of its parts can leave the far square out.
    const Aabb both(Vec3(-2, -0.5f, 0), Vec3(60.5f, 0.5f, 0));
    pieces.pieces.push_back({.center = both.center(),
                             .half_extents = both.half_extents(),
                             .index_count = static_cast<std::uint32_t>(squares.mesh.indices.size()),
                             .part_count = 2});
    const Entity ground = place(std::move(squares.mesh), flat(red));
    world.insert(ground, pieces);
    EXPECT_TRUE(looks_like(seen(shoot(), {-1.5f, 0, 0}), red));
    EXPECT_EQ(stats().triangles, 2u);

    // A piece without parts has nothing finer to test, so both squares are drawn although one
    // cannot be seen.
    world.edit<MeshPieces>(ground)->pieces[0].part_count = 0;
    EXPECT_TRUE(looks_like(seen(shoot(), {-1.5f, 0, 0}), red));
    EXPECT_EQ(stats().triangles, 4u) << "culled whole";

    world.edit<MeshPieces>(ground)->pieces[0].is_shown = false;
    shoot();
    EXPECT_EQ(stats().triangles, 0u);
}

TEST_F(Drawing, APieceBeyondTheFarPlaneIsLeftOutOnlyWhereItsMeshAsksForIt) {
    // A small square near the camera, so that the mesh's box reaches in front of the far plane, and a large one 1,500
    // units away, which the projection still shows.
    Squares squares{{.center = {-4, 0, 0}}, {.center = {0, 0, -1500}, .side = 400}};
    // Both squares are in one mesh, so the test of the whole mesh passes thanks to the near one,
    // and the decision falls to the pieces.
    const Entity both = place(std::move(squares.mesh), flat(red));
    world.insert(both, squares.as_pieces());
    EXPECT_TRUE(looks_like(seen(shoot(), {0, 0, -1500}), Color::black));
    EXPECT_EQ(stats().triangles, 2u);

    // The flag is on by default, as the black picture above shows. With it off, the far plane no
    // longer counts and both pieces are drawn, two triangles each.
    world.edit<MeshPieces>(both)->culls_beyond_far_plane = false;
    const Image picture = shoot();
    EXPECT_TRUE(looks_like(seen(picture, {0, 0, -1500}), red));
    EXPECT_TRUE(looks_like(seen(picture, {-4, 0, 0}), red));
    EXPECT_EQ(stats().triangles, 4u);
}

TEST_F(Drawing, ALargeSceneIsHandedToTheDeviceInPartsThatEachSeeWhatThoseBeforeLeft) {
    // Four spheres of 16,384 triangles each, drawn nearest first: a part for each. The far one is drawn in a later
    // part than the near one in front of it and must stay hidden behind it; the glass in front, drawn last, blends
    // over what the first part left.
    const auto sphere = [&](Color color, Vec3 at, float radius) {
        // 128 segments by 64 rings with two triangles each make the 16,384 triangles.
        place(Mesh::sphere(radius, 128, 64), flat(color), at);
    };
    sphere(red, {0, 0, 2}, 1);
    sphere(green, {-3.5f, 2, -1}, 1);
    sphere(Color::white, {3.5f, -2, -1}, 1);
    sphere(blue, {0, 0, -6}, 3);
    card(flat(Color::hex(0x00ff00, 0.5f), AlphaMode::Blend), {-0.5f, -0.5f, 3.5f}, 0.5f);

    const Image picture = shoot();
    // Four parts have three hand-overs between them.
    EXPECT_EQ(stats().hand_overs, 3u);
    // On the front of the red sphere, with the blue one straight behind it. Had the depth been
    // lost between the parts, the later blue would show here.
    EXPECT_TRUE(looks_like(seen(picture, {0.3f, 0.3f, 3}), red));
    EXPECT_TRUE(looks_like(seen(picture, {-3.5f, 2, 0}), green));
    EXPECT_TRUE(looks_like(seen(picture, {3.5f, -2, 0}), Color::white));
    // Beside the outline of the near sphere, where the far one is not hidden, which proves that
    // its part was drawn at all.
    EXPECT_TRUE(looks_like(seen(picture, {2, 1.5f, -6}), blue));
    // Half green glass over red gives 0.5 of each in linear light. This needs the colours of the
    // first part to be still there when the last one is drawn.
    EXPECT_TRUE(looks_like(seen(picture, {-0.5f, -0.5f, 3.5f}), Color::linear(0.5f, 0.5f, 0), 2));
}

TEST_F(Drawing, EveryVertexOfALargeMeshKeepsItsOwnAttributes) {
    // Quarters of a square in four colours, from separate triangles: far more vertices than are staged at once.
    constexpr int cells = 16;
    Mesh mesh;
    // Decides by quarter: red and green above, blue and white below.
    const auto corner_colour = [](Vec2 at) {
        return at.y > 0 ? (at.x < 0 ? red : green) : (at.x < 0 ? blue : Color::white);
    };
    for (int row = 0; row < cells; ++row) {
        for (int column = 0; column < cells; ++column) {
            // Cells are 4 / 16 = 0.25 units wide, so column 0 reaches from -2 to -1.75.
            const Vec2 low = Vec2(column, row) * (4.0f / cells) - 2.0f;
            const Vec2 high = low + 4.0f / cells;
            // Taken from the middle of the cell, which lies at least 0.125 from either axis, so no
            // cell is on the border between two colours.
            const Color colour = corner_colour((low + high) / 2.0f);
            // Two triangles that share no vertices, without indices: 16 * 16 * 6 = 1,536 vertices
            // in all. If a staged batch were put at the wrong offset, quarters would show each
            // other's colours or shapes would break.
            for (const Vec2& at : {low, Vec2(high.x, low.y), high, low, high, Vec2(low.x, high.y)}) {
                mesh.positions.emplace_back(at, 0);
                mesh.normals.emplace_back(0, 0, 1);
                mesh.uv0.push_back(at);
                mesh.colors.push_back(colour.to_linear());
            }
        }
    }
    place(std::move(mesh), flat(Color::white));
    const Image picture = shoot();
    EXPECT_TRUE(looks_like(seen(picture, {-1, 1, 0}), red));
    EXPECT_TRUE(looks_like(seen(picture, {1, 1, 0}), green));
    EXPECT_TRUE(looks_like(seen(picture, {-1, -1, 0}), blue));
    EXPECT_TRUE(looks_like(seen(picture, {1, -1, 0}), Color::white));
}

/// A studio camera that draws a half-transparent card into an image, which a card in the window's view shows over blue.
class StudioDrawing : public Stage3d {
protected:
    // The order of these members matters: they are initialised from the top down, and
    // spawn_studio(), which sets the last one, already reads the target and the veil.
    const Handle<Image> target = add(Image::render_target(64, 64));
    const Color veil = Color::hex(0xff8000, 0.5f);
    // What half of the veil over the blue background comes to, mixed in linear light.
    const Color shown = mix_linear(blue, veil.with_alpha(1), 0.5f);
    const Entity studio_camera = spawn_studio();

private:
    Entity spawn_studio() {
        Camera studio = plain_camera();
        // Draws before the window's camera, so that the window shows this frame's image and not
        // the last one's.
        studio.order = -1;
        studio.target = target;
        studio.clear_color = Color::transparent;
        const Entity entity =
            world.spawn(studio, RestsPipelines{}, Transform::from_xyz(0, 0, 10), RenderLayers::layer(1));
        // Layer 1 keeps the veil from the window's camera, which is to see it by way of the image
        // alone.
        world.insert(card(flat(veil, AlphaMode::Blend), Vec3(0), 4), RenderLayers::layer(1));
        // Drawn over transparent black, the veil leaves colours already multiplied by its alpha.
        // Ordinary blending would multiply them a second time and darken the card.
        StandardMaterial screen = flat(Color::white, AlphaMode::Premultiplied);
        screen.base_color_texture = target;
        card(screen);
        lens().clear_color = blue;
        return entity;
    }
};

TEST_F(StudioDrawing, AnImageTargetKeepsItsAlphaAndOutlivesItsCamera) {
    EXPECT_TRUE(looks_like(seen(shoot()), shown));

    // The image asset still holds what was last drawn into it, so it can be read after the camera
    // is gone.
    world.despawn(studio_camera);
    const Image kept = shoot(target);
    EXPECT_EQ(kept.size(), UVec2(64));
    EXPECT_TRUE(looks_like(kept.pixel(32, 32), veil));
    // Near the corner the card does not reach, so the clear colour shows, with its alpha of zero.
    EXPECT_TRUE(looks_like(kept.pixel(2, 2), Color::transparent));
}

TEST_F(StudioDrawing, ACameraThatRestsLetsGoOfItsOwnPipelinesAndFindsThemAgainOnWaking) {
    EXPECT_TRUE(looks_like(seen(shoot()), shown));
    const std::uint32_t both = stats().pipelines;

    // Resting does nothing while the camera draws.
    world.edit<RestsPipelines>(studio_camera)->resting = true;
    EXPECT_TRUE(looks_like(seen(shoot()), shown));
    EXPECT_EQ(stats().pipelines, both);

    // Both conditions now hold, resting and not drawing, so the pipelines that this camera alone
    // needs are let go. The card still looks the same because the target keeps its last picture.
    world.edit<Camera>(studio_camera)->is_active = false;
    EXPECT_TRUE(looks_like(seen(shoot()), shown)) << "the window's camera keeps what it draws with";
    const std::uint32_t resting = stats().pipelines;
    EXPECT_LT(resting, both);
    EXPECT_TRUE(looks_like(seen(shoot()), shown));
    EXPECT_EQ(stats().pipelines, resting);

    // The camera is still inactive: the pipelines come back before it draws, so that its first
    // frame need not wait for them.
    world.edit<RestsPipelines>(studio_camera)->resting = false;
    shoot();
    EXPECT_EQ(stats().pipelines, both) << "waking asks for them all again";
    world.edit<Camera>(studio_camera)->is_active = true;
    EXPECT_TRUE(looks_like(seen(shoot()), shown));
    EXPECT_EQ(stats().pipelines, both);
}

TEST_F(Drawing, PipelinesDrawnIntoAPassingTargetAloneGoWithIt) {
    card(flat(red), Vec3(0), 4);
    // The blended green card is on layer 1, so the window's camera never needs its pipeline. What
    // filming adds can thus be told from the window's own.
    world.insert(card(flat(green.with_alpha(0.5f), AlphaMode::Blend), Vec3(0), 1), RenderLayers::layer(1));
    EXPECT_TRUE(looks_like(seen(shoot()), red));
    const std::uint32_t window_only = stats().pipelines;

    // Draws the green card into a new image, then drops the camera and the image, and returns how
    // many pipelines there were in between. The argument says whether those made for the image
    // should go with it.
    const auto film = [&](bool passing) {
        Image image = Image::render_target(32, 32);
        image.pipelines_go_with_it = passing;
        Handle<Image> target = add(std::move(image));
        Camera taking = plain_camera();
        taking.order = -1;
        taking.target = target;
        taking.clear_color = Color::transparent;
        const Entity taker = world.spawn(std::move(taking), Transform::from_xyz(0, 0, 10), RenderLayers::layer(1));
        EXPECT_TRUE(looks_like(shoot(target).pixel(16, 16), green.with_alpha(0.5f)));
        const std::uint32_t filming = stats().pipelines;
        EXPECT_GT(filming, window_only);
        world.despawn(taker);
        // The camera held one handle and this variable holds the other. The image is freed only
        // when both are gone, so despawning alone would not do.
        target = {};
        // Gives the renderer a few frames to notice that the image is gone, and checks that the
        // window's picture does not suffer.
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_TRUE(looks_like(seen(shoot()), red));
        return filming;
    };
    const std::uint32_t filmed = film(true);
    EXPECT_EQ(stats().pipelines, window_only) << "the window's own stay";
    EXPECT_EQ(film(true), filmed) << "a new target asks for them again";
    EXPECT_EQ(stats().pipelines, window_only);
    film(false);
    // Having filmed without the flag, the count stays at the height it reached during filming.
    EXPECT_EQ(stats().pipelines, filmed) << "a target that does not ask keeps the pipelines drawn into it";
}

TEST_F(Drawing, CamerasStackInOrderAndCoveredOnesAreSkipped) {
    card(flat(red), Vec3(0), 4);
    world.insert(card(flat(green), {0, 0, -5}), RenderLayers::layer(1));
    const Entity upper = world.spawn(plain_camera(), Transform::from_xyz(0, 0, 10), RenderLayers::layer(1));
    // Without a clear colour the camera draws over what the one below left, so red stays around
    // the green card.
    world.edit<Camera>(upper)->clear_color = std::nullopt;
    // With multisampling on for the upper camera alone, the lower camera's picture has to be
    // carried into a target of another sample count.
    for (const bool multisampling : {false, true}) {
        world.edit<Camera>(upper)->multisampling = multisampling;
        const Image picture = shoot();
        EXPECT_TRUE(looks_like(seen(picture), green));
        EXPECT_TRUE(looks_like(seen(picture, {1.5f, 0, 0}), red));
    }

    // Now the first camera comes last and clears the window, so nothing of the other could be seen
    // and just one camera is drawn.
    lens().order = 1;
    EXPECT_TRUE(looks_like(seen(shoot()), red));
    EXPECT_EQ(stats().cameras, 1u);
    // Leaves the camera without a clear colour as the lowest, in a window of a new size: its green
    // card must still appear in the middle of 90 x 70, at (45, 35).
    lens().is_active = false;
    world.edit_resource<Window>().size = {90, 70};
    const Image resized = shoot();
    EXPECT_EQ(resized.size(), UVec2(90, 70));
    EXPECT_TRUE(looks_like(resized.pixel(45, 35), green));
}

TEST_F(Drawing, MultisamplingSmoothsEdges) {
    // Turned by 0.3 radians, so that the edges cross the pixel rows at a slant and cover many
    // pixels in part.
    world.edit<Transform>(card(flat(Color::white), Vec3(0), 4))->rotate(rotation_z(0.3f));
    // White on black gives bytes of 0 or 255. Any other value comes from a pixel that the card
    // covers partly, so the count is in bytes, several to a pixel.
    const auto partly_covered = [](const Image& picture) {
        return std::ranges::count_if(picture.pixels, [](int byte) { return byte != 0 && byte != 255; });
    };
    EXPECT_EQ(partly_covered(shoot()), 0);
    lens().multisampling = true;
    EXPECT_GT(partly_covered(shoot()), 300);
}

TEST_F(Drawing, GizmosLastOneFrameAndHideBehindMeshes) {
    card(flat(red), {0, 0, 1});
    // The system runs in each update but draws its lines in the first alone; the exchange marks
    // that as done. This way the second picture shows whether the lines outlived their frame.
    app.add(Update, [](Gizmos& gizmos, Local<bool> done) {
        if (std::exchange(*done, true)) return;
        // Runs at z = 0, behind the card at z = 1: hidden in the middle and seen beside it at x =
        // 3.
        gizmos.line({-4, 0, 0}, {4, 0, 0}, green);
        // Ends at z = 50, behind the camera, so the line has to be cut at the camera and its near
        // part still drawn.
        gizmos.line({0, -2, 0}, {0, -2, 50}, blue);
    });
    const Image picture = shoot();
    EXPECT_TRUE(looks_like(seen(picture, {3, 0, 0}), green));
    EXPECT_TRUE(looks_like(seen(picture), red));
    EXPECT_TRUE(looks_like(seen(picture, {0, -2, 3}), blue)) << "a line that passes the camera";
    EXPECT_TRUE(looks_like(seen(shoot(), {3, 0, 0}), Color::black));
}

TEST_F(Drawing, FreedAssetsGiveTheirMemoryBack) {
    // Freed objects wait until the frames that may use them are done, so the figure is read only
    // after five frames.
    const auto settled_memory = [&] {
        for (int frame = 0; frame < 5; ++frame)
            shoot();
        return stats().memory_used;
    };
    const auto before = settled_memory();
    StandardMaterial material = flat(Color::white);
    material.base_color_texture = add(Image::filled(1024, 2048, red));
    // Moving the material leaves the entity as the holder of the last handles. A copy kept here
    // would keep the texture alive and the memory would never fall.
    const Entity ball = place(Mesh::sphere(1), std::move(material));
    // The texture alone is 1024 * 2048 * 4 bytes, which is 8 MiB, and the sphere's mesh comes on
    // top.
    EXPECT_GT(settled_memory(), before + 1024 * 2048 * 4);
    world.despawn(ball);
    EXPECT_EQ(settled_memory(), before);
}

TEST_F(Drawing, AnImageThatReleasesItsPixelsIsDrawnFromTheDevicesCopy) {
    Image shown = Image::filled(4, 4, red);
    shown.releases_pixels = true;
    StandardMaterial material = flat(Color::white);
    const auto image = material.base_color_texture = add(shown);
    const auto kept = add(Image::filled(4, 4, blue));
    card(material, Vec3(-2, 0, 0));
    card(StandardMaterial{.base_color_texture = kept, .unlit = true}, Vec3(2, 0, 0));
    EXPECT_TRUE(looks_like(seen(shoot(), {-2, 0, 0}), red));
    const auto& images = world.resource<Assets<Image>>();
    // Letting the pixels go must not count as an edit. A new revision would ask for an upload of
    // pixels that no longer exist, in each frame anew.
    const std::uint64_t revision = images.revision(image.id());
    EXPECT_TRUE(images.get(image)->pixels.empty());
    EXPECT_TRUE(images.get(image)->pixels_released);
    EXPECT_EQ(images.get(kept)->pixels, Image::filled(4, 4, blue).pixels) << "an image that keeps its pixels";
    shoot();
    EXPECT_EQ(images.revision(image.id()), revision);

    // An edit that leaves the texture as it is keeps the device's copy; new pixels are uploaded and let go again.
    edit(image).sampler.anisotropy = 1;
    const Image picture = shoot();
    EXPECT_TRUE(looks_like(seen(picture, {-2, 0, 0}), red));
    EXPECT_TRUE(looks_like(seen(picture, {2, 0, 0}), blue));
    edit(image).pixels = Image::filled(4, 4, green).pixels;
    EXPECT_TRUE(looks_like(seen(shoot(), {-2, 0, 0}), green));
    EXPECT_TRUE(images.get(image)->pixels.empty());

    // A texture of another kind cannot be filled from pixels that are gone: the image is left out, never black.
    const LogCapture log;
    // Another colour space needs another texture, which cannot be filled any more. The material
    // falls back to its white base colour, with one message in the log.
    edit(image).color_space = ColorSpace::Linear;
    EXPECT_TRUE(looks_like(seen(shoot(), {-2, 0, 0}), Color::white));
    EXPECT_EQ(log.count("its pixels were let go"), 1);
}

TEST_F(Drawing, ALargePictureThatReleasesItsPixelsKeepsThemUntilItsFrameIsDrawn) {
    // Pixels that a software device reads in place: the top half red, the bottom green. Beyond 32 MiB the heap gives
    // such memory back to the system as soon as it is freed, so that a read of it after that fails at once.
    constexpr std::uint32_t side = 3000;
    // 3000 * 3000 * 4 is 36,000,000 bytes, above the 33,554,432 of 32 MiB.
    Image large = Image::filled(side, side, red);
    const Image bottom = Image::filled(side, side / 2, green);
    // Half of the bytes, 18,000,000, is exactly the start of row 1,500, since rows are stored from
    // the top down.
    std::ranges::copy(bottom.pixels, large.pixels.begin() + static_cast<std::ptrdiff_t>(large.pixels.size() / 2));
    large.sampler.filter = Filter::Nearest;
    large.releases_pixels = true;
    StandardMaterial material = flat(Color::white);
    const auto image = material.base_color_texture = add(large);
    card(material, Vec3(0), 4);

    // Frames that nothing waits for: the pixels are let go while the device may have yet to read them.
    world.edit_resource<RunMode>().draw = DrawMode::On;
    for (int frame = 0; frame < 3; ++frame)
        app.update();
    const auto& images = world.resource<Assets<Image>>();
    EXPECT_TRUE(images.get(image)->pixels.empty());
    EXPECT_TRUE(images.get(image)->pixels_released);
    const Image picture = shoot();
    EXPECT_TRUE(looks_like(seen(picture, {0, 1, 0}), red));
    EXPECT_TRUE(looks_like(seen(picture, {0, -1, 0}), green));
}

TEST(Undrawn, ImagesThatReleaseTheirPixelsLetThemGoAtOnce) {
    // With drawing off no device ever takes the pixels, so waiting for an upload would keep them
    // in memory for good.
    App app(RunMode{.draw = DrawMode::Off});
    app.add_plugin(RenderPlugin{});
    auto& images = app.world().edit_resource<Assets<Image>>();
    Image released = Image::filled(8, 8, red);
    released.releases_pixels = true;
    const auto gone = images.add(released);
    const auto kept = images.add(Image::filled(8, 8, red));
    app.update();
    EXPECT_TRUE(images.get(gone)->pixels.empty());
    EXPECT_TRUE(images.get(gone)->pixels_released);
    EXPECT_EQ(images.get(kept)->pixels.size(), 8u * 8 * 4);
    // Filling the image again must start the release anew, though the image was marked as released
    // before.
    images.edit(gone)->pixels = released.pixels;
    app.update();
    EXPECT_TRUE(images.get(gone)->pixels.empty()) << "pixels given anew";
}

/// Draws every frame, as the game does.
class EveryFrame : public Stage3d {
protected:
    EveryFrame() : Stage3d({160, 120}, DrawMode::On) {}

    // Three updates let uploads and releases come to an end before the memory is read.
    VkDeviceSize settled_memory() {
        for (int frame = 0; frame < 3; ++frame)
            app.update();
        return stats().memory_used;
    }
};

TEST_F(EveryFrame, ASoftwareDeviceRasterisesAFrameOfOnePassAsOneScene) {
    if (world.resource<AdapterInfo>().device_type != DeviceType::Cpu) GTEST_SKIP() << "not a software device";
    if (!os::barrier_meetings()) GTEST_SKIP() << "the drawing threads' meetings are not counted here";
    // A pass that clears its targets: the first of a frame's commands that give the rasterisers work.
    card(flat(red), Vec3(0), 4);
    // The screenshot's frame waits for the pipelines, and the frames after it let the uploads
    // finish, so that neither adds scenes to those counted.
    shoot();
    settled_memory();
    constexpr std::uint64_t frames = 20;
    const std::uint64_t before = *os::barrier_meetings();
    for (std::uint64_t frame = 0; frame < frames; ++frame)
        app.update();
    // Its drawing threads meet at each scene's start and end. The last frames may still be in flight; a second scene
    // a frame would be twice as many.
    const std::uint64_t scenes = (*os::barrier_meetings() - before) / 2;
    // With 20 frames, 17 to 23 or 24 scenes pass, while two scenes a frame would give about 40.
    // The margin covers frames in flight at either end of the count.
    EXPECT_GE(scenes, frames - 3);
    EXPECT_LE(scenes, frames + 3);
}

TEST_F(EveryFrame, AnImageThatOnlyTheDeviceReadsMovesThereBeforeItIsDrawn) {
    // As the frames of an animation that its material shows one at a time: what the device holds must not depend on
    // which of them happened to be drawn so far.
    const auto image_of = [&](Image image, bool releases_pixels) {
        image.releases_pixels = releases_pixels;
        return add(std::move(image));
    };
    const VkDeviceSize before = settled_memory();
    const auto waiting = image_of(Image::filled(64, 64, red), true);
    const auto kept = image_of(Image::filled(64, 64, red), false);
    // 8 x 8 texels are four blocks of 8 bytes, the 32 bytes given here. Expanded to four bytes a
    // texel they would take 256.
    const auto blocks = image_of(
        {.width = 8, .height = 8, .format = PixelFormat::Bc1, .pixels = std::vector<std::uint8_t>(32, 0xFF)}, true);
    // No entity shows any of the images yet, so this growth comes from the copy made on arrival:
    // 64 * 64 * 4 = 16,384 bytes at least.
    EXPECT_GE(settled_memory(), before + VkDeviceSize{64} * 64 * 4);

    const auto& images = world.resource<Assets<Image>>();
    EXPECT_TRUE(images.get(waiting)->pixels_released);
    EXPECT_FALSE(images.get(kept)->pixels_released) << "an image whose pixels are kept";
    // A software device expands compressed texels, so their copy would hold more than the pixels.
    const bool expands = world.resource<AdapterInfo>().device_type == DeviceType::Cpu;
    // The two must differ: the blocks are let go where the device reads them as they are, and kept
    // where it would expand them.
    EXPECT_NE(images.get(blocks)->pixels_released, expands);

    card(StandardMaterial{.base_color_texture = waiting, .unlit = true});
    EXPECT_TRUE(looks_like(seen(shoot()), red)) << "drawn from the copy made on arrival";
}

TEST_F(EveryFrame, MeshesOutOfViewHaveTheirFirstDrawRehearsedOnceForEachPipelineAndMaterial) {
    // Fills the view with blue, so that anything a rehearsal left in the picture would show.
    card(flat(blue), Vec3(0), 8);
    // The card's own rehearsal, after its first frame.
    shoot();
    app.update();
    // Behind the camera: two of one material, one of another, and one hidden.
    const auto square = add(Mesh::rectangle(Vec2(2)));
    const auto glow = add(flat(red, AlphaMode::Add));
    const auto stained =
        add(StandardMaterial{.base_color_texture = add(Image::filled(4, 4, green)), .alpha_mode = AlphaMode::Blend});
    // At z = 20 the squares are behind the camera, so an ordinary draw never needs their
    // pipelines.
    const auto behind = [&](const Handle<StandardMaterial>& material, float x, Visibility visibility) {
        return world.spawn(MeshInstance{square}, MeshMaterial{material}, Transform::from_xyz(x, 0, 20), visibility);
    };
    behind(glow, 0, Visibility::Inherited);
    behind(glow, 3, Visibility::Inherited);
    behind(stained, 6, Visibility::Inherited);
    const Entity hidden = behind(add(flat(green, AlphaMode::Blend)), 9, Visibility::Hidden);

    const bool is_software = world.resource<AdapterInfo>().device_type == DeviceType::Cpu;
    // Warmed up after the frame's cameras, rehearsed in the next frame's; the frame of a screenshot waits for the
    // pipelines, and what it draws after the rehearsals has the whole picture again.
    app.update();
    // The rehearsals may fall into this frame or the next, so both are added up.
    std::uint32_t rehearsed = stats().rehearsals;
    const Image picture = shoot();
    rehearsed += stats().rehearsals;
    // On a software device there is one for the two glowing squares together and one for the
    // stained square. The hidden one is not rehearsed, and other devices do without rehearsals.
    EXPECT_EQ(rehearsed, is_software ? 2u : 0u);
    // Rehearsed meshes do not count as drawn: the card is the one instance.
    EXPECT_EQ(stats().instances, 1u);
    // The corners as well as the middle, since a rehearsal that left the drawing area narrowed
    // would spare the centre or the edges.
    for (const Vec3& corner : {Vec3(-3.5f, -3.5f, 0), Vec3(3.5f, 3.5f, 0), Vec3(0)})
        EXPECT_TRUE(looks_like(seen(picture, corner), blue));
    const auto rehearsed_over_frames = [&] {
        std::uint32_t count = 0;
        for (int frame = 0; frame < 3; ++frame) {
            app.update();
            count += stats().rehearsals;
        }
        return count;
    };
    EXPECT_EQ(rehearsed_over_frames(), 0u) << "each pair is rehearsed once";

    // A hidden mesh waits to be shown.
    world.insert(hidden, Visibility::Inherited);
    EXPECT_EQ(rehearsed_over_frames(), is_software ? 1u : 0u);
    // Takes the material's handle from the entity shown last. The mesh is new but has the same
    // layout, so the pair of pipeline and material is already known.
    world.spawn(MeshInstance{add(Mesh::rectangle(Vec2(1)))}, MeshMaterial{world.get<MeshMaterial<>>(hidden)->material},
                Transform::from_xyz(12, 0, 20));
    EXPECT_EQ(rehearsed_over_frames(), 0u) << "another mesh of the same pipeline and material";
}

TEST_F(Drawing, AMeshThatReleasesItsVerticesIsDrawnFromTheDevicesCopyAndCulledByItsOldBox) {
    // The square lies six units beside its entity's origin, so only its box keeps it in view.
    Mesh beside = Mesh::rectangle(Vec2(2));
    // The box now reaches from x = 5 to 7, so an entity at -8 shows its square around x = -2.
    for (Vec3& position : beside.positions)
        position.x += 6;
    beside.releases_vertices = true;
    const auto shown = add(beside);
    const auto kept = add(Mesh::rectangle(Vec2(2)));
    const auto material = add(flat(red));
    // Not culled, so that this first picture depends on the upload alone; the entity measured
    // later tests the box.
    world.spawn(MeshInstance{shown}, MeshMaterial{material}, NoFrustumCulling{}, Transform::from_xyz(-8, 0, 0));
    world.spawn(MeshInstance{kept}, MeshMaterial{add(flat(blue))}, Transform::from_xyz(3, 0, 0));
    EXPECT_TRUE(looks_like(seen(shoot(), {-2, 0, 0}), red));
    const auto& meshes = world.resource<Assets<Mesh>>();
    // Releasing the vertices must leave the revision as it is, or the emptied mesh would be
    // uploaded over the device's copy.
    const std::uint64_t revision = meshes.revision(shown.id());
    EXPECT_TRUE(meshes.get(shown)->positions.empty());
    EXPECT_TRUE(meshes.get(shown)->indices.empty());
    EXPECT_TRUE(meshes.get(shown)->vertices_released);
    EXPECT_EQ(meshes.get(kept)->positions.size(), 4u) << "a mesh that keeps its vertices";

    // Measured only now, from the mesh without vertices: an empty box would cull it.
    const Entity measured = world.spawn(MeshInstance{shown}, MeshMaterial{material}, Transform::from_xyz(-8, 3, 0));
    Image picture = shoot();
    EXPECT_TRUE(looks_like(seen(picture, {-2, 0, 0}), red));
    EXPECT_TRUE(looks_like(seen(picture, {-2, 3, 0}), red));
    EXPECT_TRUE(looks_like(seen(picture, {3, 0, 0}), blue));
    // Compared with the local copy, which still has its vertices: the assets were given a copy,
    // and the release empties only that.
    EXPECT_EQ(world.get<MeshBounds>(measured)->box.min, beside.bounds().min);
    EXPECT_EQ(world.get<MeshBounds>(measured)->box.max, beside.bounds().max);
    EXPECT_EQ(meshes.revision(shown.id()), revision);

    // New vertices are uploaded and let go again.
    edit(shown) = beside;
    edit(material).base_color = green;
    picture = shoot();
    EXPECT_TRUE(looks_like(seen(picture, {-2, 3, 0}), green));
    EXPECT_TRUE(meshes.get(shown)->positions.empty());
}

TEST(Undrawn, MeshesThatReleaseTheirVerticesLetThemGoAtOnceAndKeepTheirBox) {
    App app(RunMode{.draw = DrawMode::Off});
    app.add_plugin(RenderPlugin{});
    auto& meshes = app.world().edit_resource<Assets<Mesh>>();
    Mesh released = Mesh::cuboid(Vec3(2, 4, 6));
    released.releases_vertices = true;
    const auto gone = meshes.add(released);
    const auto kept = meshes.add(Mesh::cuboid(Vec3(2)));
    app.update();
    EXPECT_TRUE(meshes.get(gone)->positions.empty());
    EXPECT_TRUE(meshes.get(gone)->vertices_released);
    EXPECT_EQ(meshes.get(kept)->positions.size(), Mesh::cuboid(Vec3(2)).positions.size());
    // Spawned after the vertices are gone, so its bounds can come only from the box kept with the
    // mesh: half of 2, 4 and 6 on either side of the origin.
    const Entity instance = app.world().spawn(MeshInstance{gone}, Transform{});
    app.update();
    EXPECT_EQ(app.world().get<MeshBounds>(instance)->box.max, Vec3(1, 2, 3));
    EXPECT_EQ(app.world().get<MeshBounds>(instance)->box.min, Vec3(-1, -2, -3));
}

TEST_F(Drawing, OnlyFramesWithAScreenshotAreDrawn) {
    // Three updates without a screenshot must not draw a single frame.
    app.update(3);
    EXPECT_EQ(stats().frames_drawn, 0u);
    const TempFolder folder;
    lens().clear_color = green;
    world.observe(world.spawn(Screenshot::of_window()), save_to_file(folder.path() / "shot.png"));
    // A second screenshot, of an image instead of the window, is served by the same frame, so the
    // count below is 1 and not 2.
    world.spawn(Screenshot::of(add(Image::filled(1, 1, red))));
    app.update(3);
    EXPECT_EQ(stats().frames_drawn, 1u);
    // Screenshot entities are removed once served; if they stayed, each later frame would be drawn
    // again.
    EXPECT_TRUE(world.query<const Screenshot>().empty());
    const RgbaImage saved = decode_png(read_file(folder.path() / "shot.png").value()).value();
    EXPECT_EQ(Image::filled(160, 120, green).pixels, saved.pixels);
}

TEST_F(Drawing, AFrameThatDrawsNothingTellsOfNoDrawsOrPreparationsOfItsOwn) {
    card(flat(blue));
    // Behind the camera, so that the frame of the shot prepares it for a later one.
    world.spawn(MeshInstance{add(Mesh::rectangle(Vec2(2)))}, MeshMaterial{add(flat(red, AlphaMode::Add))},
                Transform::from_xyz(0, 0, 20));
    shoot();
    const RenderStats drawn = stats();
    EXPECT_GT(drawn.draw_calls, 0u);
    // An update without a screenshot. Totals such as the frames drawn and the pipelines keep their
    // values, while the figures for a single frame fall to zero instead of repeating the last
    // one's.
    app.update();
    EXPECT_EQ(stats().frames_drawn, drawn.frames_drawn);
    EXPECT_EQ(stats().pipelines, drawn.pipelines);
    EXPECT_EQ(stats().draw_calls, 0u);
    EXPECT_EQ(stats().triangles, 0u);
    EXPECT_FALSE(stats().is_preparing());
}

TEST_F(Drawing, AFailureReachesTheHandlerOnceAndEndsDrawing) {
    std::vector<RenderErrorKind> errors;
    app.insert_resource(RenderErrorHandler{[&](const RenderError& error, World&) { errors.push_back(error.kind); }});
    if (world.resource<AdapterInfo>().device_type != DeviceType::Cpu)
        GTEST_SKIP() << "needs a device with small limits";
    // 128 MiB and 16 bytes, 134,217,744 in all, is more than the software device takes in one
    // buffer.
    card(PuppetMaterial{.bones = add(StorageBuffer((128 << 20) + 16))});
    // Two frames that both want to draw: the error may be reported for the first alone, and the
    // screenshot of the second must be cleared away although nothing is drawn any more.
    for (int frame = 0; frame < 2; ++frame) {
        world.spawn(Screenshot::of_window());
        app.update();
    }
    EXPECT_EQ(errors, std::vector{RenderErrorKind::OutOfMemory});
    EXPECT_TRUE(world.query<const Screenshot>().empty());
}

TEST(MissingDevice, EndsTheProgramWithAdviceUnlessDrawingIsOff) {
    if (os::system_name() == "Windows_NT") {
        GTEST_SKIP() << "under Wine the Vulkan loader is Wine's own, which finds the machine's driver whatever "
                        "VK_ICD_FILENAMES says";
    }
    // Runs in the death test's child process, so the changed environment does not reach the other
    // tests. _Exit() ends the child with the App's status and skips the destructors of static
    // objects.
    const auto run_without_driver = [](DrawMode mode) {
        os::set_environment_variable("VK_ICD_FILENAMES", "/no/such/driver.json");
        App app(RunMode{.draw = mode});
        app.add_plugin(RenderPlugin{}).update();
        std::_Exit(app.exit_status().value_or(0));
    };
    // This style starts the test program afresh for the child instead of continuing from a fork,
    // which matters where earlier tests may have left threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(run_without_driver(DrawMode::On), testing::ExitedWithCode(1), "No graphics device.*VELDRA_DRAW=off");
    // With drawing off the missing driver does not matter: the update passes and the child ends
    // with 0.
    EXPECT_EXIT(run_without_driver(DrawMode::Off), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace veldra
