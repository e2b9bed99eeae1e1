/*
 * Runs model requests through ModelsPlugin: from a ModelRequest on an entity, through loading and
 * sharing, to a spawned root with its batches, animator and collider, and on to attachments,
 * posing, culling, merging and forgetting. Tests describe models in memory, open them as the
 * Install resource, step frames and read components and assets back. Everything a test needs must
 * be described before the data are opened, and they are opened once. Many expectations hold only
 * for the exact number of frames stepped, because loads, budgets and clocks move on by the frame.
 */
#include "standin/writers/samples.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/mesh_instance.hpp"
#include "veldra-engine/render/mesh_pieces.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/actors/collision/collider.hpp"
#include "veldra-render/models/assembly.hpp"
#include "veldra-render/models/attachments.hpp"
#include "veldra-render/models/culling.hpp"
#include "veldra-render/models/m2_model.hpp"
#include "veldra-render/models/model_assets.hpp"
#include "veldra-render/models/model_cache.hpp"
#include "veldra-render/models/model_geometry.hpp"
#include "veldra-render/models/models_plugin.hpp"
#include "veldra-render/models/skinned_pieces.hpp"
#include "veldra-render/models/static_batching.hpp"
#include "veldra-render/models/tests/model_fixture.hpp"
#include "veldra-render/scenery/terrain.hpp"
#include "veldra-render/scenery/wmo.hpp"
#include "veldra-render/view_covered.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace veldra::render {
namespace {

using standin::TextureSlot;

/// A frame lasts a tenth of a second.
class Models : public testing::Test {
protected:
    Models() { app.add_plugin<ModelsPlugin>(); }

    /// Opens the data if they are not open, and runs until the request is answered.
    template <class... Components>
    Entity spawn(ModelRequest request, Components... components) {
        // TestData may be opened only once, and `opened` records that it was. A test that opens
        // the data itself must store them here if it calls spawn() afterwards, and a model
        // described after the opening is not in them.
        if (!opened) app.insert_resource(*(opened = files.open()));
        const Entity requester = world.spawn(std::move(request), std::move(components)...);
        // A load begins in one frame and is handed over in the next, so two frames answer a
        // request that no budget holds back. A failure is an answer too, so the requester may come
        // back without a root.
        app.update(2);
        return requester;
    }

    template <class... Terms>
    std::vector<Entity> all() {
        std::vector<Entity> found;
        // Finds the entities that have all of the given components. The list is a copy, so it
        // stays usable after the world changes, though entities in it may have gone.
        world.run([&found](Query<With<Terms...>> matches) { found = matches.entities(); });
        return found;
    }

    // Lists the section ids of the batches under the requester's root, in the order of the
    // children; children that are not batches are passed over. The request must have been
    // answered, since the null entity has no children to dereference.
    std::vector<std::uint16_t> geosets_of(Entity requester) {
        std::vector<std::uint16_t> codes;
        for (const Entity child : *world.get<Children>(root_of(world, requester))) {
            if (const M2Batch* batch = world.get<M2Batch>(child)) codes.push_back(batch->section_id);
        }
        return codes;
    }

    // Looks the animator up at each call, so it shows the state after the last frame. A test that
    // compares across frames has to copy the value it wants first.
    const M2Animator& animator(Entity requester) { return *world.get<M2Animator>(root_of(world, requester)); }
    Vec3 position(Entity entity) { return world.get<GlobalTransform>(entity)->translation(); }

    TestData files;
    std::optional<Install> opened;
    // Declared before the app, so it is made before the plugins are added and outlives the app.
    LogCapture log;
    App app{RunMode::headless(0.1)};
    World& world = app.world();
};

TEST_F(Models, RequestsWaitForTheDataThenShareOneLoad) {
    const std::uint32_t file = files.model("world/box.m2", rising_box(files.texture("red.blp", {1, 0, 0, 1})));
    // Asked for while there is no Install resource; the request has to stay unanswered and then be
    // served once the data arrive.
    const Entity early = world.spawn(ModelRequest::m2(file));
    app.update(3);
    EXPECT_FALSE(world.has<ModelSpawned>(early));

    const Entity late = spawn(ModelRequest::m2(file));
    EXPECT_NE(root_of(world, early), root_of(world, late));
    // Both copies point at the same model, but each has its own place in the bone palette, so they
    // can stand in different poses. The single "ready" line shows that the file was loaded once
    // for the two.
    EXPECT_EQ(animator(early).model, animator(late).model);
    EXPECT_NE(animator(early).palette_slots[0].offset, animator(late).palette_slots[0].offset);
    EXPECT_EQ(log.count(fmt::format("M2({}) ready", file)), 1);

    // A custom request gets a model of its own, even for a file that is already loaded. Made
    // solid, the box yields 6 sides of 2 triangles, which is 12. Its texture is still the shared
    // one, so there is only one image.
    const Entity custom = spawn(ModelRequest::custom(file, {.solid = true}));
    EXPECT_NE(animator(custom).model, animator(early).model);
    EXPECT_EQ(world.get<Collider>(root_of(world, custom))->triangles->size(), 12u);
    EXPECT_EQ(world.resource<Assets<Image>>().size(), 1u);
}

TEST_F(Models, ARequestThatChangesWhileItsModelLoadsGetsTheModelThatItAsksForNow) {
    const std::uint32_t red = files.model("world/red.m2", rising_box(files.texture("red.blp", {1, 0, 0, 1})));
    const std::uint32_t blue = files.model("world/blue.m2", rising_box(files.texture("blue.blp", {0, 0, 1, 1})));
    app.insert_resource(*(opened = files.open()));
    const Entity changing = world.spawn(ModelRequest::m2(red));
    const Entity waiting = world.spawn(ModelRequest::m2(red));
    app.update(); // both loads of red begin
    world.insert(changing, ModelRequest::m2(blue));
    app.update(); // red has loaded; the changed request starts blue instead of taking red
    EXPECT_TRUE(world.has<ModelSpawned>(waiting));
    EXPECT_FALSE(world.has<ModelSpawned>(changing));
    // This request comes two frames of stepping before the comparison, which gives the blue model
    // of the changed request time to arrive as well. Both must then share it.
    const Entity other = spawn(ModelRequest::m2(blue));
    EXPECT_EQ(animator(changing).model, animator(other).model);
    EXPECT_NE(animator(changing).model, animator(waiting).model);
}

TEST_F(Models, ARequestWhoseAnswerIsTakenAwayIsAnsweredAgain) {
    const std::uint32_t file = files.model("world/box.m2", rising_box());
    // A shared model, one of the requester's own, and one that fails.
    for (const ModelRequest& request : {ModelRequest::m2(file), ModelRequest::custom(file, {}), ModelRequest::m2(5)}) {
        SCOPED_TRACE(request.form.index());
        const Entity requester = spawn(request);
        if (const ModelSpawned* answer = world.get<ModelSpawned>(requester)) {
            // Copied out, because `answer` points into the component that is removed two lines
            // below.
            const Entity first = answer->root;
            // The old root goes as well as the answer, so the root that comes next must be a new
            // one.
            world.despawn(first);
            world.remove<ModelSpawned>(requester);
            app.update(2);
            ASSERT_TRUE(world.has<ModelSpawned>(requester));
            EXPECT_NE(world.get<ModelSpawned>(requester)->root, first);
        } else {
            ASSERT_TRUE(world.has<ModelFailed>(requester));
            // Taking the failure away counts as asking again, and as the file is still not there
            // the request fails once more.
            world.remove<ModelFailed>(requester);
            app.update(2);
            EXPECT_TRUE(world.has<ModelFailed>(requester));
        }
    }
}

TEST_F(Models, ALostModelFailsOnceAndALostTextureOrAnimationOnlyWarns) {
    const std::uint32_t file = files.model("world/torch.m2", standin::samples::torch());
    // Files ending in .anim are listed but cannot be read, so the model itself loads while its
    // animation file is lost.
    app.insert_resource(*(opened = files.open(".anim")));

    const std::string error = world.get<ModelFailed>(spawn(ModelRequest::m2(5)))->error;
    EXPECT_TRUE(error.starts_with("FileDataID 5: ")) << error;
    // The second request for the same lost file gets the same error without another line in the
    // log.
    EXPECT_EQ(world.get<ModelFailed>(spawn(ModelRequest::m2(5)))->error, error);
    EXPECT_EQ(log.count(error), 1);
    // Nothing was added for display 3, so the request fails before there is a file to name, and
    // the error names the display instead.
    EXPECT_TRUE(world.get<ModelFailed>(spawn(ModelRequest::creature(3)))->error.starts_with("creature display 3: "));

    // The model is still spawned with its batch; the lost texture and animation leave only a
    // warning each, with the path and the index of what is missing.
    EXPECT_EQ(geosets_of(spawn(ModelRequest::m2(file))).size(), 1u);
    EXPECT_TRUE(log.contains("world/torch.m2: texture 2: FileDataID 7: "));
    EXPECT_TRUE(log.contains("world/torch.m2: sequence 1 .anim "));
}

TEST_F(Models, ASkeletonFileBringsItsParentsAnimations) {
    const std::uint32_t file = files.model("creature/torch.m2", standin::samples::torch_with_skeleton());
    // Assembled directly from the storage, without the app, as the test is about where the data
    // come from and not about spawning.
    const M2Data model = assemble_m2(files.open().storage(), {}, file, {.skin = 5}).value();
    ASSERT_EQ(model.sources.size(), 2u);
    // Source 1 is the parent skeleton and source 0 the model's own. Each sequence remembers which
    // one its tracks are in, so a wrong source would play the tracks of the other.
    EXPECT_EQ(model.entries[find_sequence_by_id(model, standin::samples::wave.id).value()].source, 1u);
    EXPECT_EQ(model.entries[find_sequence_by_id(model, standin::samples::stand.id).value()].source, 0u);
    // The parent's bones are as many as the model's, so one bone index serves both sources.
    EXPECT_EQ(model.sources[1].bones.size(), model.bones.size());
    EXPECT_FALSE(model.attachments.empty());
}

TEST_F(Models, APictureFitsTheModelAtRestWhereCullingHoldsEveryAnimationsReach) {
    standin::Model waving = rising_box();
    // The reach of 3 is what widens the culling box: its top is the 2 of the box at rest plus 3,
    // which makes the 5 expected below. The 10 by which the bone's track rises plays no part in
    // that.
    waving.animations = {{.id = 0, .reach = 3}};
    // Baked into its meshes, as its one bone never moves.
    standin::Model still = waving;
    still.bones = {standin::Bone{.name = "root"}};
    const std::array files_of{std::pair{"world/waving.m2", files.model("world/waving.m2", waving)},
                              std::pair{"world/still.m2", files.model("world/still.m2", still)}};
    for (const auto& [name, file] : files_of) {
        const Entity root = root_of(world, spawn(ModelRequest::m2(file)));
        const auto batches = world.get<Children>(root);
        // Without this check a model with no batches would pass, as the loop below would test
        // nothing.
        ASSERT_TRUE(batches && !batches->empty()) << name;
        for (const Entity batch : *batches) {
            // The box at rest is kept apart from MeshBounds. Framing a picture by the culling box
            // would leave room above the model for poses that it is not in.
            const Aabb rest = world.get<RestBounds>(batch)->box;
            // The box of side 2 on the origin, up along the engine's y.
            EXPECT_NEAR(rest.min.y, 0.0f, 1e-4f) << name;
            EXPECT_NEAR(rest.max.y, 2.0f, 1e-4f) << name;
            EXPECT_NEAR(rest.size().x, 2.0f, 1e-4f) << name;
            EXPECT_NEAR(rest.size().z, 2.0f, 1e-4f) << name;
            EXPECT_NEAR(world.get<MeshBounds>(batch)->box.max.y, 5.0f, 1e-4f) << name << ": culled by every pose";
        }
    }
}

TEST_F(Models, OnlySoManyArePreparedInAFrame) {
    // Thirty different files, so that no request can be served by a model that another has
    // prepared. A frame prepares 24, which leaves 6 for the next.
    for (int i = 0; i < 30; ++i) {
        world.spawn(ModelRequest::m2(files.model(fmt::format("world/{}.m2", i), rising_box())));
    }
    app.insert_resource(files.open());
    app.update(2);
    EXPECT_EQ(all<ModelSpawned>().size(), 24u);
    app.update();
    EXPECT_EQ(all<ModelSpawned>().size(), 30u);
}

TEST_F(Models, TheLoadingTaskMakesTheMeshesAndSolidTrianglesThatTheMainThreadHandsOver) {
    const std::uint32_t file = files.model("world/box.m2", rising_box(files.texture("red.blp", {1, 0, 0, 1})));
    app.insert_resource(*(opened = files.open()));
    const Install& install = *opened;
    for (const ModelRequest& request : {ModelRequest::solid(file), ModelRequest::m2(file)}) {
        // Called here directly, load_model() returns the data together with the geometry made from
        // them, which is what a request receives from the loading task.
        const std::shared_ptr<const M2Data> loaded = load_model(install, request).value();
        // take() gives the geometry away, so the caller owns it and a second call returns null.
        // The model data remain, which is why the geometry can be worked out again from them
        // below.
        const std::unique_ptr<ModelGeometry> made = loaded->geometry.take();
        ASSERT_TRUE(made);
        EXPECT_FALSE(loaded->geometry.take()) << "handed over once";
        const ModelGeometry at_once = model_geometry(*loaded);
        ASSERT_EQ(made->batches.size(), at_once.batches.size());
        EXPECT_EQ(made->batches[0].mesh.positions, at_once.batches[0].mesh.positions);
        EXPECT_EQ(made->batches[0].mesh.indices, at_once.batches[0].mesh.indices);
        EXPECT_EQ(made->collider.size(), at_once.collider.size());
        EXPECT_EQ(made->is_static, at_once.is_static);
    }

    // What a request spawns from the handed-over geometry is what the model makes when measured on the spot.
    const Entity requester = spawn(ModelRequest::solid(file));
    const M2Model& spawned = *world.get<M2Model>(root_of(world, requester));
    const ModelGeometry at_once = model_geometry(*spawned.data);
    // The collider is optional, and only a solid request is sure to bring one for this model,
    // which has no collision of its own. It is checked before it is dereferenced.
    ASSERT_TRUE(spawned.prepared->collider);
    ASSERT_EQ(spawned.prepared->collider->size(), at_once.collider.size());
    for (std::size_t index = 0; index < at_once.collider.size(); ++index)
        EXPECT_EQ((*spawned.prepared->collider)[index].a, at_once.collider[index].a);
    const auto& meshes = world.resource<Assets<Mesh>>();
    ASSERT_EQ(spawned.prepared->batches.size(), at_once.batches.size());
    EXPECT_EQ(meshes.get(spawned.prepared->batches[0].mesh)->positions, at_once.batches[0].mesh.positions);
}

TEST_F(Models, CornersOfAlikeBytesAreOneVertexOfTheMeshAndTheTrianglesStayAsTheyWere) {
    // Two triangles of a square, each with corners of its own, so that the corners of the diagonal come twice alike,
    // and a third triangle with a corner on the spot of another that differs from it by its texture coordinates.
    standin::Mesh square;
    const standin::Vertex corners[] = {{.position = {0, 0, 0}, .uv = {0, 0}},   {.position = {2, 0, 0}, .uv = {1, 0}},
                                       {.position = {2, 2, 0}, .uv = {1, 1}},   {.position = {0, 0, 0}, .uv = {0, 0}},
                                       {.position = {2, 2, 0}, .uv = {1, 1}},   {.position = {0, 2, 0}, .uv = {0, 1}},
                                       {.position = {0, 2, 0}, .uv = {0.5f, 1}}};
    square.vertices.assign(std::begin(corners), std::end(corners));
    // Corner 3 is alike to 0, and 4 to 2, so they take the numbers of those. Corner 5 becomes
    // vertex 3 and corner 6 becomes vertex 4. The indices 0 1 2, 3 4 5, 3 5 6 thus turn into 0 1
    // 2, 0 2 3, 0 3 4, with 5 vertices for 7 corners.
    square.indices = {0, 1, 2, 3, 4, 5, 3, 5, 6};
    const std::uint32_t file = files.model("world/square.m2", {.parts = {{square}}, .bones = {{.name = "root"}}});
    app.insert_resource(*(opened = files.open()));
    const std::shared_ptr<const M2Data> loaded = load_model(*opened, ModelRequest::m2(file)).value();
    const ModelGeometry made = model_geometry(*loaded);
    ASSERT_EQ(made.batches.size(), 1u);
    const Mesh& mesh = made.batches[0].mesh;
    EXPECT_EQ(mesh.positions.size(), 5u);
    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 0, 3, 4}));
    // Vertices 3 and 4 lie on the same spot but keep their own texture coordinates, so position
    // alone does not make two corners one.
    EXPECT_EQ(mesh.uv0[3], Vec2(0, 1));
    EXPECT_EQ(mesh.uv0[4], Vec2(0.5f, 1));
}

TEST_F(Models, CollidersPlacedOnALoadingThreadAreFiledAsIfPlacedOnArrival) {
    // Enough triangles in a frame to be handed to a loading thread, and each copy placed its own way. The frame is
    // not stepped, which would hold the thread's work back to its end, and takes long enough for the thread to be
    // done before the colliders are entered, as a frame of the game does.
    app.add_plugin<CollisionPlugin>();
    // The fixture's app steps each frame by a tenth of a second; without the step, frames take the
    // time that they really take.
    world.edit_resource<RunMode>().fixed_step.reset();
    const auto frame_work = [] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); };
    // Placed before transform propagation, the pause falls between the handing over of the
    // colliders and their entry.
    app.add(PostUpdate, group(frame_work).before(Stage::TransformPropagation));
    standin::Model heap = rising_box();
    for (int index = 0; index < 20; ++index) {
        const standin::Mesh box = standin::Mesh::box(Vec3(0.7f * index, 0.3f * index, 0), Vec3(0.7f * index + 1, 2, 1));
        // Each box numbers its corners from 0, so its indices are shifted by the vertices that are
        // already in the heap. Twenty boxes of 12 triangles make 240 triangles for each copy.
        const auto first = static_cast<std::uint32_t>(heap.collision.vertices.size());
        heap.collision.vertices.insert(heap.collision.vertices.end(), box.vertices.begin(), box.vertices.end());
        for (const std::uint32_t corner : box.indices)
            heap.collision.indices.push_back(first + corner);
    }
    const ModelRequest request = ModelRequest::m2(files.model("world/heap.m2", heap));
    app.insert_resource(*(opened = files.open()));
    std::vector<Entity> requesters;
    for (int index = 0; index < 80; ++index) {
        const float step = static_cast<float>(index);
        // Every copy hangs from a parent with its own place, turn and size, so its triangles are
        // right only if the whole chain of transforms was applied. A copy filed with the matrix of
        // another would show up below.
        const Entity parent = world.spawn(
            Transform{Vec3(3 * step, 0.5f * step, -2 * step), rotation_y(0.1f * step), Vec3(1 + step / 64)});
        requesters.push_back(world.spawn(request, Transform::from_xyz(0.1f * step, 0, 1), ChildOf{parent}));
    }
    app.update(4);

    const WorldCollision& collision = world.resource<WorldCollision>();
    // The yardstick: the same colliders inserted here one after another, each with the final
    // matrix of its root.
    WorldCollision one_by_one;
    for (const Entity requester : requesters) {
        const Entity root = root_of(world, requester);
        ASSERT_NE(root, Entity{});
        one_by_one.insert(root, *world.get<Collider>(root)->triangles, world.get<GlobalTransform>(root)->matrix());
        const std::span<const Triangle> entered = collision.triangles_of(root);
        const std::span<const Triangle> placed = one_by_one.triangles_of(root);
        // Two empty lists would be equal, so the yardstick must hold triangles before the
        // comparison means anything.
        ASSERT_FALSE(placed.empty());
        EXPECT_TRUE(std::ranges::equal(entered, placed));
    }
    // Equal totals show that nothing was entered beyond the 80 copies, such as one of them twice.
    EXPECT_EQ(collision.triangle_count(), one_by_one.triangle_count());
}

TEST_F(Models, CopiesOfAPreparedModelAlsoComeOnlySoManyAFrame) {
    const auto request = ModelRequest::m2(files.model("world/rock.m2", rising_box()));
    const std::uint32_t other = files.model("world/other.m2", rising_box());
    // Prepares the model beforehand, so the copies need no load and the only thing that holds them
    // back is how many may be spawned in a frame.
    spawn(request);
    std::vector<Entity> copies;
    copies.reserve(100);
    for (int i = 0; i < 100; ++i)
        copies.push_back(world.spawn(request));
    app.update();
    EXPECT_EQ(all<ModelSpawned>().size(), 1u + 64u);
    // The first 64 of the 100 copies are answered, in the order in which they were spawned, and
    // the other 36 wait.
    for (std::size_t index = 0; index < copies.size(); ++index)
        EXPECT_EQ(world.has<ModelSpawned>(copies[index]), index < 64) << "oldest first, at " << index;

    // Of those held back, one goes and one asks for another model.
    world.despawn(copies[70]);
    world.insert(copies[80], ModelRequest::m2(other));
    app.update(3);
    // One from the start and 100 copies, less the one that was despawned while it waited. The same
    // count of models shows that no request was given two roots.
    EXPECT_EQ(all<ModelSpawned>().size(), 100u);
    EXPECT_EQ(all<M2Model>().size(), 100u) << "each answered once";
    EXPECT_EQ(animator(copies[80]).model, animator(spawn(ModelRequest::m2(other))).model);
}

TEST_F(Models, BehindACoveredViewAFrameMakesAndSpawnsFourTimesAsMany) {
    app.insert_resource(ViewCovered{});
    std::vector<ModelRequest> models;
    for (int i = 0; i < 120; ++i) {
        models.push_back(ModelRequest::m2(files.model(fmt::format("world/{}.m2", i), rising_box())));
        world.spawn(models.back());
    }
    app.insert_resource(files.open());
    // Covered, a frame prepares 4 times 24, which is 96 of the 120 models; the remaining 24 come
    // in the next.
    app.update(2);
    EXPECT_EQ(all<ModelSpawned>().size(), 96u);
    app.update();
    EXPECT_EQ(all<ModelSpawned>().size(), 120u);

    // These are copies of a model that is already prepared, so they meet the other limit, 4 times
    // 64 or 256 a frame. The last 44 follow one frame later.
    for (int i = 0; i < 300; ++i)
        world.spawn(models.front());
    app.update();
    EXPECT_EQ(all<ModelSpawned>().size(), 120u + 256u);
    app.update();
    EXPECT_EQ(all<ModelSpawned>().size(), 420u);

    // Once the view shows the world again, a frame spawns what it did before.
    world.remove_resource<ViewCovered>();
    for (int i = 0; i < 100; ++i)
        world.spawn(models.front());
    app.update();
    EXPECT_EQ(all<ModelSpawned>().size(), 420u + 64u);
}

TEST_F(Models, HeldBackRequestsTakeTheBudgetInTheOrderTheyCame) {
    // Three rounds of requests for each of 60 models: each frame makes at most 24 and spawns at most 64.
    constexpr int models = 60;
    constexpr int rounds = 3;
    std::vector<std::uint32_t> files_of;
    files_of.reserve(models);
    for (int model = 0; model < models; ++model)
        files_of.push_back(files.model(fmt::format("world/{}.m2", model), rising_box()));
    std::vector<std::vector<Entity>> requests(rounds);
    for (auto& round : requests) {
        for (const std::uint32_t file : files_of)
            round.push_back(world.spawn(ModelRequest::m2(file)));
    }
    app.insert_resource(files.open());
    // Steps to the first frame that answers anything, so the table below does not depend on how
    // long the loads take. The limit of 10 ends the loop should nothing be answered.
    for (int frame = 0; frame < 10 && all<ModelSpawned>().empty(); ++frame)
        app.update();

    // Whether a request is answered after each frame, from the first that answers any.
    using Answered = bool (*)(int round, int model);
    // First frame: 24 models are ready, so rounds 0 and 1 take 24 places each and round 2 gets the
    // last 16 of 64. Second: models 24 to 47 take 48 places in rounds 0 and 1, and round 2 goes on
    // from 16 to 31. Third: 12 + 12 + 28 = 52 are left, which fits.
    const std::array<Answered, 3> frames{
        [](int round, int model) { return model < 16 || (model < 24 && round < 2); },
        [](int round, int model) { return model < 24 || (round < 2 && model < 48) || (round == 2 && model < 32); },
        [](int, int) { return true; },
    };
    for (std::size_t frame = 0; frame < frames.size(); ++frame) {
        // The loop above has already stepped the first frame that counts.
        if (frame > 0) app.update();
        for (int round = 0; round < rounds; ++round) {
            for (int model = 0; model < models; ++model) {
                const Entity request = requests[static_cast<std::size_t>(round)][static_cast<std::size_t>(model)];
                EXPECT_EQ(world.has<ModelSpawned>(request), frames[frame](round, model))
                    << "frame " << frame << ", round " << round << ", model " << model;
            }
        }
    }
    // 180 requests and 180 roots: being held back leads to no second answer.
    EXPECT_EQ(all<M2Model>().size(), std::size_t{models * rounds});
}

TEST_F(Models, AnIdleModelIsForgottenWithItsAssetsAndLoadsAgain) {
    const auto request = ModelRequest::m2(files.model("world/box.m2", rising_box(files.texture("a.blp", Vec4(1)))));
    const Entity first = spawn(request);
    // Thirty seconds in use do not count as idle, or the model would be gone too early below.
    app.update(300);
    world.despawn(first);
    // After 17 seconds without a user the model is still kept, and after 7 more it is forgotten,
    // so the idle time allowed lies between 17 and 24 seconds.
    app.update(170);
    EXPECT_EQ(world.resource<ModelCache>().ready.size(), 1u);
    app.update(70);
    EXPECT_TRUE(world.resource<ModelCache>().ready.empty());
    // The cache must let go of meshes, materials and images along with the model, as a handle left
    // anywhere would keep them counted here.
    EXPECT_EQ(world.resource<Assets<Mesh>>().size() + world.resource<Assets<M2Material>>().size(), 0u);
    EXPECT_EQ(world.resource<Assets<Image>>().size(), 0u);

    EXPECT_EQ(animator(spawn(request)).palette_slots[0].offset, 0u) << "the freed slot is used again";
    EXPECT_EQ(world.resource<Assets<Image>>().size(), 1u);
}

TEST_F(Models, ACreatureShowsItsChosenGeosetsAndOnlyFilledSkins) {
    standin::Model beast;
    // The hundreds of a code are its group and the rest is the variant. The table row with index 0
    // and value 2 picks 102 out of 101 and 102; group 4 has no row and falls back to 401.
    for (const int code : {0, 101, 102, 401, 402}) {
        beast.parts.push_back({test_box(), {.texture = TextureSlot::CreatureSkin1}, static_cast<std::uint16_t>(code)});
    }
    // The display below names a texture for the first skin only, so this part has nothing to be
    // drawn with and is left out.
    beast.parts.push_back({test_box(), {.texture = TextureSlot::CreatureSkin2}, 1});
    auto& tables = files.tables();
    tables.add("CreatureModelData", 1, {{"FileDataID", files.model("beast.m2", beast)}});
    tables.add(
        "CreatureDisplayInfo", 7,
        {{"ModelID", 1}, {"CreatureModelScale", 2}, {"TextureVariationFileDataID", {files.texture("a.blp", Vec4(1))}}});
    tables.add("CreatureDisplayInfoGeosetData", {{"GeosetIndex", 0}, {"GeosetValue", 2}, {"CreatureDisplayInfoID", 7}});

    const Entity creature = spawn(ModelRequest::creature(7));
    EXPECT_EQ(geosets_of(creature), (std::vector<std::uint16_t>{0, 102, 401}));
    // The display's scale of 2 is put on the root, not on the requester.
    EXPECT_EQ(world.get<Transform>(root_of(world, creature))->scale, Vec3(2));
}

TEST_F(Models, ACharacterWearsArmourOnItsBonesAndSheathesItsWeapon) {
    standin::Model body = rising_box(TextureSlot::CharacterSkin);
    // The bone that rises is now number 1 on the body, while the armour's bone of the same name is
    // its number 0. If bones were matched by number, the armour would follow the hips, which do
    // not move.
    body.bones.insert(body.bones.begin(), {.name = "hips"});
    // Model space has z up, and a point (x, y, z) becomes (-y, z, -x) in the engine. Point 1 at
    // (0, -1, 1) is thus (1, 1, 0) and rises with its bone; point 26 at (-1, 0, 1) is (0, 1, 1) on
    // the hips.
    body.attachments = {{.id = 1, .bone = 1, .position = {0, -1, 1}}, {.id = 26, .position = {-1, 0, 1}}};
    standin::Model armour{.parts = {{test_box(), {.texture = TextureSlot::ObjectSkin}, 2201}},
                          .bones = {{.name = "root"}}};
    armour.parts[0].surface.alpha = standin::Track<float>::looping({{0, 0.0f}, {10'000, 1.0f}});

    auto& tables = files.tables();
    tables.add("CreatureModelData", 1, {{"FileDataID", files.model("character/body.m2", body)}});
    tables.add("CreatureDisplayInfo", 1, {{"ModelID", 1}});
    tables.add("ChrModel", 1, {{"DisplayID", 1}});
    tables.add("ChrRaceXChrModel", {{"ChrRacesID", 3}, {"ChrModelID", 1}});
    tables.add("ModelFileData", files.model("item/sword.m2", {.parts = {{test_box()}}}), {{"ModelResourcesID", 1}});
    tables.add("ModelFileData", files.model("item/armour.m2", armour), {{"ModelResourcesID", 2}});
    tables.add("ItemDisplayInfo", 1, {{"ModelResourcesID", {1}}});
    tables.add("ItemDisplayInfo", 2, {{"ModelResourcesID", {2}}, {"ModelType", {1}}});

    world.spawn(Camera{}, Transform::from_xyz(0, 0, 30));
    // Head display 9 has no row in the tables. It is logged once, and the character still appears
    // with the other items.
    const Entity hero =
        spawn(ModelRequest::character({.race = 3,
                                       .items = {{EquipSlot::MainHand, 1}, {EquipSlot::Chest, 2}, {EquipSlot::Head, 9}},
                                       .carry = {{EquipSlot::MainHand, CarryMode::Back}}}));
    app.update(3);
    EXPECT_EQ(log.count("character race 3 sex 0: Head item display 9: "), 1);
    ASSERT_EQ(geosets_of(hero), (std::vector<std::uint16_t>{0, 2201}));
    // The bone rises by 10 in 1000 ms, so the height is the time divided by 100. The first matrix
    // of the second palette slot, which is the armour's, must show the same lift.
    const float lift = animator(hero).time / 100;
    EXPECT_NEAR(world.resource<BonePalette>().items()[animator(hero).palette_slots[1].offset][3].y, lift, 1e-4f);
    const auto& plate = world.get<M2Batch>(all<M2Batch>()[1])->material;
    // The armour's alpha goes from 0 to 1 in 10,000 ms, so it is the time divided by 10,000, or
    // the lift divided by 100. It follows the clock of the body that wears it.
    EXPECT_NEAR(world.resource<Assets<M2Material>>().get(plate)->params.mesh_color.a, lift / 100, 1e-3f);

    const Entity sword = all<Wielded>().at(0);
    EXPECT_LT(distance(position(sword), Vec3(1, 1 + lift, 0)), 1e-4f);
    world.run([&](AttachmentPoints points) {
        EXPECT_LT(distance(points.attachment_point(hero, 1).value(), position(sword)), 1e-4f);
        // An unknown point and the null entity both give an empty result, so callers have to check
        // before they use it.
        EXPECT_FALSE(points.attachment_point(hero, -1) || points.attachment_point(Entity{}, 1));
    });
    world.insert(hero, Sheathed{});
    app.update();
    // Sheathed, the sword moves to the point on the hips, so the lift no longer enters into its
    // place.
    EXPECT_LT(distance(position(sword), Vec3(0, 1, 1)), 1e-4f);
}

TEST_F(Models, ASharedAnimatedMaterialFollowsACopyThatCameLaterOnceTheFirstHasGone) {
    standin::Model glow{.parts = {{test_box()}}, .bones = {{.name = "root"}}, .animations = {{.id = 0}}};
    glow.parts[0].surface.alpha = standin::Track<float>::looping({{0, 0.0f}, {10'000, 1.0f}});
    const auto request = ModelRequest::m2(files.model("world/glow.m2", glow));
    world.spawn(Camera{}, Transform::from_xyz(0, 0, 30));
    const Entity first = spawn(request);
    // Lets the first copy get ahead, so that its alpha can be told from the second's: a lead of
    // 500 ms is a difference of 0.05, far more than the tolerance of 0.001.
    app.update(6);
    const Entity second = spawn(request);
    // Looks the batch up at each call instead of holding on to it, as the one it finds first is
    // despawned later on.
    const auto alpha = [&] {
        const auto& material = world.get<M2Batch>(all<M2Batch>().at(0))->material;
        return world.resource<Assets<M2Material>>().get(material)->params.mesh_color.a;
    };
    // Both copies share one material, and as long as both are there it follows the clock of the
    // first.
    EXPECT_NEAR(alpha(), animator(first).time / 10'000, 1e-3f);
    ASSERT_GT(animator(first).time - animator(second).time, 500);

    world.despawn(root_of(world, first));
    world.despawn(first);
    app.update();
    // With one batch left, alpha() is sure to read the material through the second copy.
    ASSERT_EQ(all<M2Batch>().size(), 1);
    EXPECT_NEAR(alpha(), animator(second).time / 10'000, 1e-3f);
}

TEST_F(Models, ABakedModelTakesAttachmentsInItsRestPose) {
    const standin::Model post{.parts = {{test_box()}},
                              .bones = {{.translation = Vec3(0, 0, 5)}},
                              .attachments = {{.id = 4, .position = {0, 0, 2}}}};
    const auto request = ModelRequest::m2(files.model("world/post.m2", post));
    const Entity base = spawn(request);
    EXPECT_TRUE(all<MeshTag>().empty());
    const Mesh& mesh = *world.resource<Assets<Mesh>>().get(world.get<MeshInstance>(all<M2Batch>()[0])->mesh);
    EXPECT_EQ(mesh.bounds(), Aabb({-1, 5, -1}, {1, 7, 1}));

    // The attachment point is worked out from the resting bone: 5 for the bone and 2 for the point
    // put it at a height of 7, and the requester's own offset then adds 1 in x.
    EXPECT_EQ(position(spawn(request, AttachedTo{base, 4}, Transform::from_xyz(1, 0, 0))), Vec3(1, 7, 0));
    // A point that the model does not have leaves only a warning: the item is still attached, so
    // it does not wait for ever.
    EXPECT_TRUE(world.has<Attached>(spawn(request, AttachedTo{base, 5})));
    EXPECT_EQ(log.count("world/post.m2: no attachment point 5"), 1);
}

TEST_F(Models, AnAttachmentKeepsToItsBoneWhetherTheModelIsPosedOrNot) {
    standin::Model post = rising_box();
    post.attachments = {{.id = 4, .position = {0, 0, 2}}};
    const auto request = ModelRequest::m2(files.model("world/post.m2", post));
    world.spawn(Camera{}, OrbitCamera{});
    const Entity base = spawn(request, Transform::from_xyz(0, 0, -20));
    const Entity item = spawn(request, AttachedTo{base, 4});
    // Asks for the point through the query that other systems would use, and fails the test if
    // there is none. It is computed at each call, as the bone may have moved.
    const auto point = [&] {
        std::optional<Vec3> found;
        world.run([&](AttachmentPoints points) { found = points.attachment_point(base, 4); });
        return found.value();
    };
    const Vec3 first = position(item);
    app.update();
    EXPECT_GT(position(item).y, first.y) << "posed, it rises with the bone";
    EXPECT_LT(distance(position(item), point()), 1e-4f);

    // Behind the orbit camera the model is no longer posed, and what moves the item is put right.
    world.edit<Transform>(base)->translation.z = 500;
    app.update();
    // Copied, to prove in the loop that the model really was not posed. Otherwise the item could
    // be put right merely because posing places attachments anyway.
    const Mat4 still = animator(base).bone_matrices[0];
    for (const Vec3& moved : {Vec3(40), Vec3(0, 3, 0)}) {
        // Overwrites the place that the attachment gave the item. One frame later it must be back
        // at the point, although the bone itself has not changed.
        world.edit<Transform>(item)->translation = moved;
        app.update();
        EXPECT_EQ(animator(base).bone_matrices[0], still);
        EXPECT_LT(distance(position(item), point()), 1e-4f) << moved.x;
    }
}

TEST_F(Models, PosingThinsOutWithDistanceUnlessAnotherCameraShowsTheModel) {
    const auto request = ModelRequest::m2(files.model("world/box.m2", rising_box()));
    world.spawn(Camera{}, OrbitCamera{});
    world.spawn(Camera{}, Transform::from_xyz(0, 0, 520), RenderLayers::layer(1));
    // Each case is a z, a layer and the poses expected in 8 frames: every frame at 50, every
    // second at 120, every fourth at 5000, and none behind the orbit camera. On layer 1 the model
    // at 500 is just 20 in front of the other camera, so it is posed in every frame.
    const std::tuple<float, unsigned, int> cases[] = {
        {-50, 0, 8}, {-120, 0, 4}, {-5000, 0, 2}, {500, 0, 0}, {500, 1, 8}};
    for (const auto& [z, layer, expected] : cases) {
        const Entity model = spawn(request, Transform::from_xyz(0, 0, z), RenderLayers::layer(layer));
        int poses = 0;
        for (int frame = 0; frame < 8; ++frame) {
            // The bone rises all the time, so a matrix that has not changed since the frame before
            // means that the model was not posed. It has to be a copy, as the animator is updated
            // in place.
            const Mat4 before = animator(model).bone_matrices[0];
            app.update();
            poses += animator(model).bone_matrices[0] != before;
        }
        EXPECT_EQ(poses, expected) << "at " << z;
    }
}

TEST_F(Models, ASkinnedBatchIsCulledInRunsThatFollowItsPoseAndItsPlace) {
    world.spawn(Camera{}, OrbitCamera{});
    const Entity model = spawn(ModelRequest::m2(files.model("world/box.m2", rising_box())));
    const Entity batch = all<M2Batch>().at(0);
    // The bounds of the mesh itself, before any pose or place, from which the expected box is
    // derived below.
    const Aabb rest = world.resource<Assets<Mesh>>().get(world.get<MeshInstance>(batch)->mesh)->bounds();
    ASSERT_TRUE(world.has<SkinnedPieces>(batch));
    // The last place repeats the one before it: the root rests while the bone moves on, so the
    // runs have to follow the pose alone.
    for (const Vec3& place : {Vec3(0, 0, -20), Vec3(3, 0, -20), Vec3(3, 0, -20)}) {
        world.edit<Transform>(root_of(world, model))->translation = place;
        app.update();
        Aabb pieces;
        // Together the pieces must cover the posed mesh and little more. A box that is too small
        // would cut away what is in view, and one left at the old pose would miss it.
        for (const MeshPieces::Piece& piece : world.get<MeshPieces>(batch)->pieces)
            pieces.extend(Aabb::from_center(piece.center, piece.half_extents));
        // Where the box should be: its place plus the lift of the bone, which is the time divided
        // by 100.
        const Vec3 moved = place + Vec3(0, animator(model).time / 100, 0);
        EXPECT_LT(distance(pieces.min, rest.min + moved), 1e-2f) << place.x;
        EXPECT_LT(distance(pieces.max, rest.max + moved), 1e-2f) << place.x;
    }

    // Behind the camera only a shadow may draw it, and placing its runs would cost more than they spare.
    world.edit<Transform>(root_of(world, model))->translation.z = 500;
    app.update();
    const std::vector<MeshPieces::Piece>& whole = world.get<MeshPieces>(batch)->pieces;
    ASSERT_EQ(whole.size(), 1u);
    const Drawable& drawable = *world.get<Drawable>(batch);
    const Aabb around = Aabb::from_center(whole[0].center, whole[0].half_extents);
    // The one piece left must enclose the box of the whole drawable and cover all of its indices,
    // so that a shadow is not cut short.
    EXPECT_TRUE(around.contains(drawable.center - drawable.half_extents) &&
                around.contains(drawable.center + drawable.half_extents));
    EXPECT_EQ(whole[0].index_count, world.get<SkinnedPieces>(batch)->runs->index_count);
}

TEST_F(Models, AStillModelsClockRestsWhileNothingShownFollowsItUntilSomethingWritesToIt) {
    // Three models that differ in what follows their clock: nothing in the first, a moving texture
    // in the second and a bone in the third.
    standin::Model still_box{.parts = {{test_box()}}, .animations = {{.id = 0}}};
    standin::Model scrolling_box = still_box;
    scrolling_box.parts[0].surface.uv_motion = standin::UvMotion::scrolling({1, 0}, 500);
    const auto still_model = ModelRequest::m2(files.model("world/still.m2", still_box));
    const auto scrolling_model = ModelRequest::m2(files.model("world/scrolling.m2", scrolling_box));
    const auto rising_model = ModelRequest::m2(files.model("world/rising.m2", rising_box()));
    const Entity still = spawn(still_model);
    const Entity scrolling = spawn(scrolling_model);
    const Entity rising = spawn(rising_model);
    const auto clock_of = [&](Entity model) { return animator(model).clock; };
    // Takes the values and not references, so a reading stays as it was while the frames go on.
    const auto clocks = [&] { return std::tuple(clock_of(still), clock_of(scrolling), clock_of(rising)); };
    app.update(2);
    auto [still_before, scrolling_before, rising_before] = clocks();
    app.update(3);
    // Three frames of a tenth of a second add 300 ms to the clocks that run.
    EXPECT_EQ(clocks(), std::tuple(still_before, scrolling_before + 300.0f, rising_before + 300.0f))
        << "shown, only the clock that nothing drawn follows rests";

    // Going through edit() marks the animator as changed, which is what wakes a clock at rest.
    world.edit<M2Animator>(root_of(world, still))->speed = 2.0f;
    app.update(2);
    EXPECT_GT(clock_of(still), still_before) << "written to, it goes on again";
    // An animation played once has an end to reach, so its clock must run even when nothing drawn
    // depends on it.
    world.edit<M2Animator>(root_of(world, still))->play(0, PlayMode::once());
    app.update(2);
    // Read again after play(), so that whatever play() did to the clock is not counted in the 300
    // ms.
    still_before = clock_of(still);
    app.update(3);
    EXPECT_EQ(clock_of(still), still_before + 300.0f) << "played once, it goes on";

    app.insert_resource(NothingShown{});
    app.update(2);
    // Once nothing is shown the scrolling texture needs no clock either, but the model with a
    // moving bone keeps its time.
    std::tie(still_before, scrolling_before, rising_before) = clocks();
    app.update(3);
    EXPECT_EQ(clocks(), std::tuple(still_before, scrolling_before, rising_before + 300.0f))
        << "with nothing shown, every still model rests";
}

TEST_F(Models, StillSceneryIsMergedByCellCulledAndDroppedAgain) {
    // The second box has a scrolling texture and cannot be baked into a merged mesh, so it stays
    // with the copy while the first is taken over by a group.
    standin::Model rock{
        .parts = {{test_box()}, {test_box(), {.uv_motion = standin::UvMotion::scrolling({1, 0}, 500)}}}};
    const auto request = ModelRequest::m2(files.model("world/rock.m2", rock));
    app.insert_resource(DrawDistance{.model_max = 100});
    world.spawn(Camera{}, OrbitCamera{});
    const Entity tile = world.spawn(TerrainSpawned{});
    // Not a child of the tile, so it is no scenery: it gets no Cullable and joins no group.
    const Entity prop = spawn(request);
    std::vector<Entity> rocks;
    // Cells are 128 wide, so the rocks at 10 and 127 share a cell and the one at 129 falls into
    // the next. The distance of 100 keeps the first rock and hides the other two.
    for (const float x : {10.0f, 127.0f, 129.0f}) {
        rocks.push_back(world.spawn(request, Transform::from_xyz(x, 0, 1), ChildOf{tile}));
    }
    app.update(10);
    EXPECT_FALSE(world.has<Cullable>(root_of(world, prop)));
    EXPECT_EQ(*world.get<Visibility>(root_of(world, rocks[0])), Visibility::Inherited);
    EXPECT_EQ(*world.get<Visibility>(root_of(world, rocks[1])), Visibility::Hidden);
    EXPECT_EQ(geosets_of(rocks[0]).size(), 1u) << "the scrolling batch stays";

    const std::vector<Entity> groups = all<StaticGroup>();
    ASSERT_EQ(groups.size(), 2u);
    const auto extent = [&](Entity group) {
        const Mesh& mesh = *world.resource<Assets<Mesh>>().get(world.get<MeshInstance>(group)->mesh);
        // The highest index is that of the last vertex, so no index points outside the mesh and no
        // vertices are left over at its end.
        EXPECT_EQ(std::ranges::max(mesh.indices), mesh.positions.size() - 1);
        return mesh.bounds().transformed(world.get<GlobalTransform>(group)->matrix());
    };
    // Rocks at 10 and 127, each reaching 1 to either side, make a group from 9 to 128.
    EXPECT_EQ(extent(groups[0]), Aabb({9, 0, 0}, {128, 2, 2}));
    // The group is judged as a whole: it stays although one of its rocks is out of reach, because
    // the other is near.
    EXPECT_EQ(*world.get<Visibility>(groups[0]), Visibility::Inherited);
    EXPECT_EQ(*world.get<Visibility>(groups[1]), Visibility::Hidden);
    // Each copy is a piece of the group's mesh, culled on its own within a hair of its own box.
    const auto expect_pieces = [&](Entity group, std::vector<Aabb> boxes) {
        const MeshPieces* pieces = world.get<MeshPieces>(group);
        ASSERT_NE(pieces, nullptr);
        EXPECT_FALSE(pieces->culls_beyond_far_plane) << "drawn as far as the whole group was";
        ASSERT_EQ(pieces->pieces.size(), boxes.size());
        const Mesh& mesh = *world.resource<Assets<Mesh>>().get(world.get<MeshInstance>(group)->mesh);
        // All rocks are copies of one model, so the indices divide evenly and piece number n
        // starts at n times this count.
        const auto copy = static_cast<std::uint32_t>(mesh.indices.size() / boxes.size());
        for (std::uint32_t index = 0; const MeshPieces::Piece& piece : pieces->pieces) {
            EXPECT_EQ(piece.first_index, index * copy);
            EXPECT_EQ(piece.index_count, copy);
            const Aabb& box = boxes[index++];
            EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(piece.center - box.center()), Vec3(1e-3f))));
            // A piece may be a hair larger than its rock but not smaller, or its edge could vanish
            // while it is still in view.
            EXPECT_TRUE(glm::all(glm::greaterThanEqual(piece.half_extents, box.half_extents())));
            EXPECT_TRUE(glm::all(glm::lessThanEqual(piece.half_extents, box.half_extents() + 1e-3f)));
        }
    };
    expect_pieces(groups[0], {Aabb({9, 0, 0}, {11, 2, 2}), Aabb({126, 0, 0}, {128, 2, 2})});

    world.despawn(rocks[1]);
    world.despawn(rocks[2]);
    app.update(10);
    // The emptied group is gone, and the other keeps its entity while its mesh is made anew from
    // the one rock left.
    EXPECT_EQ(all<StaticGroup>(), std::vector{groups[0]});
    EXPECT_EQ(extent(groups[0]), Aabb({9, 0, 0}, {11, 2, 2}));
    expect_pieces(groups[0], {Aabb({9, 0, 0}, {11, 2, 2})});
}

TEST_F(Models, GroupsAreMergedSoonerAndFourTimesAsManyAtOnceBehindACoveredView) {
    const auto request = ModelRequest::m2(files.model("world/rock.m2", {.parts = {{test_box()}}}));
    app.insert_resource(DrawDistance{.model_max = 100});
    const Entity tile = world.spawn(TerrainSpawned{});
    // Opens the data and prepares the model, so the rocks below are spawned without a load.
    // Standing outside the tile, this copy adds no group to the counts.
    spawn(request);
    struct Merging {
        int first_frame = 0;
        std::size_t most_in_a_frame = 0;
    };
    // Each rock in a cell of its own, and so in a group of its own. Frames are a tenth of a second.
    const auto merging = [&](float row) {
        // Each rock is put in the middle of its cell, at 64, 192, 320 and so on. The two calls use
        // rows far apart, so the second finds no groups of the first to join.
        for (int cell = 0; cell < 120; ++cell)
            world.spawn(request, Transform::from_xyz(64.0f + 128.0f * static_cast<float>(cell), 0, row), ChildOf{tile});
        Merging seen;
        std::size_t groups = all<StaticGroup>().size();
        for (int frame = 1; frame <= 40; ++frame) {
            app.update();
            // Counts only the groups that are new in this frame. The subtraction is unsigned and
            // relies on no group going away meanwhile, which holds as no rock is despawned.
            const std::size_t merged = all<StaticGroup>().size() - groups;
            if (merged > 0 && seen.first_frame == 0) seen.first_frame = frame;
            seen.most_in_a_frame = std::max(seen.most_in_a_frame, merged);
            groups += merged;
        }
        return seen;
    };
    const Merging seen = merging(1000);
    // 120 groups at 24 a frame take at least five frames, well within the 40 that are stepped.
    // Covered, 96 fit into one frame.
    EXPECT_EQ(seen.most_in_a_frame, 24u);
    EXPECT_GE(seen.first_frame, 5) << "a group waits for 0.4 s without a change";
    app.insert_resource(ViewCovered{});
    const Merging covered = merging(2000);
    EXPECT_EQ(covered.most_in_a_frame, 96u);
    EXPECT_LT(covered.first_frame, seen.first_frame) << "and a quarter as long";
    EXPECT_EQ(all<StaticGroup>().size(), 240u);
}

TEST_F(Models, SceneryReachesByItsSizeAndAMirrorCannotEnlargeIt) {
    const auto request = ModelRequest::m2(files.model("world/rock.m2", {.parts = {{test_box()}}}));
    // So large that it does not cap the distances expected below.
    app.insert_resource(DrawDistance{.model_max = 1e6f});
    const Entity tile = world.spawn(TerrainSpawned{});
    // The rocks hang from the building and only through it from the tile, so scenery is also
    // recognised further down.
    const Entity building = world.spawn(WmoSpawned{}, ChildOf{tile});
    // The largest of the three factors counts with its sign: (3, 1, 1) gives 3, but (-3, 1, 1)
    // gives 1.
    const std::tuple<Vec3, float> cases[] = {{Vec3(1), 1}, {Vec3(3, 1, 1), 3}, {Vec3(-3, 1, 1), 1}};
    for (const auto& [scale, largest] : cases) {
        const Entity rock = spawn(request, Transform::from_scale(scale), ChildOf{building});
        const Entity root = root_of(world, rock);
        const float radius = world.get<M2Model>(root)->data->m2.bounds_radius;
        ASSERT_GT(radius, 0.0f);
        // For a radius of 2, as an example, the sum gives 60 + 40 * 1 * 2 = 140 at scale 1, and
        // 300 where the largest factor is 3.
        EXPECT_FLOAT_EQ(world.get<Cullable>(root)->distance, 60 + 40 * largest * radius) << "scale " << scale.x;
    }
}

} // namespace
} // namespace veldra::render
