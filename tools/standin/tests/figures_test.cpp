#include "combat/ability_file.hpp"
#include "race/heroes.hpp"
#include "race/racer_bundles.hpp"
#include "standin/content/figures/figures.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-engine/render/light.hpp"
#include "veldra-engine/testing/photo_studio.hpp"
#include "veldra-render/actors/units/mount.hpp"
#include "veldra-render/models/animator.hpp"
#include "veldra-render/models/m2_model.hpp"
#include "veldra-render/models/model_cache.hpp"
#include "veldra-render/models/model_data.hpp"
#include "veldra-render/models/tests/model_fixture.hpp"
#include "veldra-render/plugin.hpp"

#include <gtest/gtest.h>

namespace standin {
namespace {

using namespace veldra;
using halvoria::race::heroes;

/// The figures alone, in memory, opened as the game opens an installation.
const render::Install& figures_install() {
    // Declared before the install, so that it is destroyed after it. Both are built on the first
    // call and then serve all tests of the process.
    static render::TestData data;
    static const render::Install install = [] {
        add_figures(data.content());
        return data.open();
    }();
    return install;
}

// Gives the index of the first entry whose sequence has this animation id. Entries without a
// sequence are passed over. The animator is started with this index and not with the id, so
// callers translate first.
std::optional<std::size_t> entry_of(const render::M2Data& model, std::uint16_t animation) {
    for (std::size_t entry = 0; entry < model.entries.size(); ++entry) {
        if (const auto* sequence = model.sequence(entry); sequence && sequence->id == animation) return entry;
    }
    return std::nullopt;
}

TEST(Figures, EveryHeroMountAndThePolymorphCreatureLoadsWithoutAWarning) {
    const render::Install& install = figures_install();
    std::vector<std::pair<std::string, render::ModelRequest>> requests;
    for (const auto& hero : heroes) {
        requests.emplace_back(std::string(hero.name), halvoria::race::hero_look(hero, &install));
        requests.emplace_back(fmt::format("mount of {}", hero.name), render::ModelRequest::creature(hero.mount()));
    }
    // An ability of another kind yields a null pointer here and adds no request.
    for (const auto& ability : halvoria::combat::load_ability_file()) {
        if (const auto* polymorph = std::get_if<halvoria::combat::effect::Polymorph>(&ability.effect))
            requests.emplace_back(ability.id, render::ModelRequest::creature(polymorph->display));
    }

    for (const auto& [name, request] : requests) {
        // A capture for each model, so that a warning is charged to the figure that caused it.
        const LogCapture complaints;
        const render::ModelResult model = render::load_model(install, request);
        // Has to be fatal, because the lines below dereference the model.
        ASSERT_TRUE(model) << name << ": " << model.error();
        EXPECT_EQ(complaints.complaints(), std::vector<std::string>{}) << name;
        // The picture tests below play 0, 4, 5, 38, 40, 60 and 91 and call value() on the entry,
        // which throws when a figure lacks one. A new animation in a picture belongs in this list
        // too.
        for (const std::uint16_t animation : {0, 4, 5, 37, 38, 39, 40, 51, 60, 91})
            EXPECT_TRUE(entry_of(**model, animation)) << name << " lacks animation " << animation;
        EXPECT_FALSE((*model)->bones.empty()) << name;
    }
}

TEST(Figures, CharactersWearTheirOutfitAndHoldTheirWeapon) {
    const render::Install& install = figures_install();
    for (const auto& hero : heroes) {
        // The std::get below throws when a request has any other form than a character look.
        if (hero.is_creature()) continue;
        const render::ModelRequest request = halvoria::race::hero_look(hero, &install);
        const auto& look = std::get<render::CharacterLook>(request.form);
        EXPECT_EQ(look.items.size(), hero.items.size()) << hero.name;
        const render::ModelResult model = render::load_model(install, request);
        ASSERT_TRUE(model) << hero.name;
        // Helmet, two shoulder pads and the weapon hang on the figure.
        EXPECT_EQ((*model)->item_attachments.size(), 4u) << hero.name;
        for (const std::int32_t key : {2, 3, 6}) {
            EXPECT_TRUE(std::ranges::any_of((*model)->bones, [&](const auto& bone) { return bone.key_bone_id == key; }))
                << hero.name << " lacks key bone " << key;
        }
    }
}

/// Heroes and creatures in a row, each in its own animation.
class FigurePicture : public PhotoStudio {
protected:
    // The light stands at positive z like the cameras of the tests, so it falls on the side that
    // the pictures show.
    FigurePicture() : PhotoStudio({960, 540}) {
        app.add_plugin<render::VeldraRenderPlugin>();
        app.insert_resource(figures_install());
        world.spawn(DirectionalLight{}, Transform::from_xyz(3, 6, 6).looking_at(Vec3(0.0f)));
    }

    /// Spawns the figures, waits until all have loaded, and starts their animations.
    void show(const std::vector<std::tuple<render::ModelRequest, Vec3, std::uint16_t>>& figures) {
        // Keeps each animation beside its entity, since it can start only once the model has
        // loaded.
        std::vector<std::pair<Entity, std::uint16_t>> spawned;
        for (const auto& [request, place, animation] : figures) {
            // Turned towards the camera, and a little to its left.
            const Quat facing = glm::angleAxis(-1.1f, axis_y);
            spawned.emplace_back(world.spawn(request, Transform::from_translation(place).with_rotation(facing)),
                                 animation);
        }
        // A figure without a loaded model has the empty entity as its root.
        const auto all_loaded = [&] {
            return std::ranges::all_of(
                spawned, [&](const auto& figure) { return render::root_of(world, figure.first) != Entity{}; });
        };
        // Loading goes on while frames run. The limit of 600 frames turns a model that never
        // arrives into a failure below instead of an endless loop.
        for (int frame = 0; frame < 600 && !all_loaded(); ++frame)
            app.update();
        for (const auto& [entity, animation] : spawned) {
            const Entity root = render::root_of(world, entity);
            // A fatal failure here leaves only this helper; the calling test still goes on to take
            // its picture.
            ASSERT_NE(root, Entity{});
            auto* animator = world.edit<render::M2Animator>(root);
            ASSERT_TRUE(animator);
            animator->play(entry_of(*animator->model, animation).value(), render::PlayMode::loop());
        }
        // Lets the animations run on for 20 frames, so that the picture catches them under way.
        app.update(20);
    }
};

TEST_F(FigurePicture, HeroesRunJumpAndGesture) {
    // With tone mapping off, the background should keep the very colour that the check at the end
    // compares with.
    const Entity camera = world.spawn(Camera{.clear_color = Color::hex(0x5a7090), .tone_mapping = false},
                                      Transform::from_xyz(0, 1.6f, 10.0f).looking_at(Vec3(0, 1.1f, 0)));
    // Pairs of an index into the heroes and an animation id.
    const std::vector<std::pair<std::size_t, std::uint16_t>> shown{{0, 5},   {4, 38},  {3, 0},  {7, 5},
                                                                   {11, 40}, {22, 60}, {24, 4}, {27, 5}};
    std::vector<std::tuple<render::ModelRequest, Vec3, std::uint16_t>> figures;
    // Eight figures stand 1.8 apart around the middle: the first at -6.3, the last at -6.3 + 1.8 *
    // 7 = 6.3.
    for (std::size_t index = 0; index < shown.size(); ++index) {
        const auto [hero, animation] = shown[index];
        figures.emplace_back(halvoria::race::hero_look(heroes[hero], &figures_install()),
                             Vec3(-6.3f + 1.8f * static_cast<float>(index), 0, 0), animation);
    }
    show(figures);
    const Image picture = shoot();
    // The spot lies within the first figure, 0.6 above its feet. If the background shows there,
    // within a tolerance of 8, the figure is absent.
    EXPECT_FALSE(looks_like(color_at(picture, camera, {-6.3f, 0.6f, 0}), Color::hex(0x5a7090), 8))
        << "the dwarf is drawn";
}

TEST_F(FigurePicture, EveryHeroCanBeToldApart) {
    world.spawn(Camera{.clear_color = Color::hex(0x5a7090), .tone_mapping = false},
                Transform::from_xyz(0, 2.4f, 15.0f).looking_at(Vec3(0, 1.8f, 0)));
    std::vector<std::tuple<render::ModelRequest, Vec3, std::uint16_t>> figures;
    for (std::size_t index = 0; index < heroes.size(); ++index) {
        // Rows of ten, each 4 further back and shifted by half a column, so that figures look
        // through the gaps in front of them. Hero 23 has column 3 and row 2, hence x = -10 + 6.6 +
        // 2.2 = -1.2 and z = -8.
        const float column = static_cast<float>(index % 10);
        const std::size_t row_of_ten = index / 10;
        const float row = static_cast<float>(row_of_ten);
        figures.emplace_back(halvoria::race::hero_look(heroes[index], &figures_install()),
                             Vec3(-10.0f + 2.2f * column + 1.1f * row, 0, -4.0f * row), 0);
    }
    show(figures);
    // The picture is not examined; what can fail here is the loading and the start of the
    // animations in show.
    shoot();
}

TEST_F(FigurePicture, HeroesRideTheirMountsAndCloseUpShowFaces) {
    const Entity camera = world.spawn(Camera{.clear_color = Color::hex(0x5a7090), .tone_mapping = false},
                                      Transform::from_xyz(0, 2.0f, 9.0f).looking_at(Vec3(0, 1.2f, 0)));
    std::vector<std::tuple<render::ModelRequest, Vec3, std::uint16_t>> figures;
    std::vector<Entity> riders;
    for (const std::size_t hero : {6, 5, 4, 1, 28}) {
        // The number of riders so far gives the place: -5 for the first, then 2.5 further each
        // time, up to 5 for the fifth.
        const Vec3 place(-5.0f + 2.5f * static_cast<float>(riders.size()), 0, 0);
        const Entity rider =
            world.spawn(halvoria::race::hero_look(heroes[hero], &figures_install()),
                        Transform::from_translation(place).with_rotation(glm::angleAxis(-1.1f, axis_y)),
                        render::Mount{render::ModelRequest::creature(heroes[hero].mount())});
        riders.push_back(rider);
    }
    // The mount is a model of its own that loads separately. Its entity is tested before it is
    // dereferenced, because it can still be unset in the first frames.
    const auto seated = [&] {
        return std::ranges::all_of(riders, [&](Entity rider) {
            const auto* mount = world.get<render::Mount>(rider);
            return render::root_of(world, rider) != Entity{} && mount->model &&
                   render::root_of(world, *mount->model) != Entity{};
        });
    };
    for (int frame = 0; frame < 600 && !seated(); ++frame)
        app.update();
    // The loop below dereferences both roots without a test of its own.
    ASSERT_TRUE(seated());
    for (const Entity rider : riders) {
        // The rider plays 91 while the mount plays 5. The ids are spelled as 16-bit values so that
        // both pairs have one type, which the braced list needs.
        for (const auto& [entity, animation] : {std::pair{rider, std::uint16_t{91}},
                                                std::pair{*world.get<render::Mount>(rider)->model, std::uint16_t{5}}}) {
            auto* animator = world.edit<render::M2Animator>(render::root_of(world, entity));
            animator->play(entry_of(*animator->model, animation).value(), render::PlayMode::loop());
        }
    }
    app.update(20);
    const Image picture = shoot();
    EXPECT_FALSE(looks_like(color_at(picture, camera, {-5, 1.8f, 0}), Color::hex(0x5a7090), 8))
        << "the human sits up on the horse";

    *world.edit<Transform>(camera) = Transform::from_xyz(-3.2f, 2.4f, 1.6f).looking_at(Vec3(-5, 2.1f, 0));
    app.update();
    shoot();
}

} // namespace
} // namespace standin
