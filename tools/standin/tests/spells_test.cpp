/*
 * Checks that the spells behind the game's abilities can be shown from the written installation.
 * The first test walks from each ability's spell to its visual, the visual's kits and its missile,
 * gathers the models, sounds and attachment points on the way, and then loads them with the log
 * under watch. The picture test needs a running world instead: its fixture spawns two heroes,
 * waits for their models, and the test steps the app frame by frame, comparing entity state and
 * rendered pixels in flight and after the strike.
 */
#include "combat/abilities.hpp"
#include "combat/ability.hpp"
#include "combat/ability_file.hpp"
#include "race/heroes.hpp"
#include "race/racer_bundles.hpp"
#include "standin/testing/installation.hpp"
#include "veldra-base/testing/log_capture.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-casc/settings.hpp"
#include "veldra-data/game_data.hpp"
#include "veldra-engine/render/light.hpp"
#include "veldra-engine/testing/photo_studio.hpp"
#include "veldra-render/actors/camera/orbit_camera.hpp"
#include "veldra-render/audio/sound_loading.hpp"
#include "veldra-render/effects/particle_emitters.hpp"
#include "veldra-render/effects/ribbon_emitters.hpp"
#include "veldra-render/effects/spell_effect.hpp"
#include "veldra-render/models/install.hpp"
#include "veldra-render/models/model_cache.hpp"
#include "veldra-render/models/model_data.hpp"
#include "veldra-render/models/tests/model_fixture.hpp"
#include "veldra-render/plugin.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <set>

namespace standin {
namespace {

using namespace veldra;

/// The written installation, opened as the game opens it.
render::Install open_installation() {
    // Named locals, so both settings hold until the function returns, over the reading of the
    // settings file as well as the opening of the data.
    const ScopedEnv no_repair{"VELDRA_REPAIR", "0"};
    const ScopedEnv no_override{"WOW_DIR", std::nullopt};
    const auto settings = casc::StorageSettings::load_file(testing::installation_dir() / "home" / "veldra.toml");
    EXPECT_TRUE(settings) << settings.error().message();
    auto data = data::GameData::open(*settings);
    EXPECT_TRUE(data) << data.error().text();
    return {std::make_shared<const data::GameData>(*std::move(data))};
}

/// What the casts of the spells load: the models, with their textures, and the sound kits.
struct Shown {
    // Model file and texture, where texture 0 stands for a model shown without one of its own.
    // Spells that share a pair add it once, so it is loaded once.
    std::set<std::pair<std::uint32_t, std::uint32_t>> models;
    std::set<std::uint32_t> sounds;
    /// The attachment points of casters and targets that the models sit on.
    std::set<std::uint32_t> points;
};

/// Gathers every kit of the spell's visual and its missile.
void gather(const render::Install& install, std::uint32_t spell, Shown& shown) {
    // A failed ASSERT leaves this function alone, so the test goes on with the next spell. ASSERT
    // also needs a function that returns void, which is why the results come back through `shown`.
    const auto visual_id = install.data->spell_visual_for_spell(spell);
    ASSERT_TRUE(visual_id) << visual_id.error().text();
    const auto visual = install.data->spell_visual(*visual_id);
    ASSERT_TRUE(visual) << visual.error().text();
    EXPECT_FALSE(visual->events.empty());

    if (visual->missile) {
        // A missile carries no texture here, so it goes in with 0 and is later loaded as a plain
        // model.
        shown.models.emplace(visual->missile->model, 0);
        // 0 means no sound. Put into the set, it would be loaded as a kit and fail the test.
        if (visual->missile->sound_entries != 0) shown.sounds.insert(visual->missile->sound_entries);
    }
    for (const data::SpellVisualEventInfo& event : visual->events) {
        const auto kit = install.data->spell_visual_kit(event.kit_id);
        ASSERT_TRUE(kit) << kit.error().text();
        // A kit may lack models, sounds or animations, but one that lacks all three would show
        // nothing.
        EXPECT_FALSE(kit->models.empty() && kit->sound_kits.empty() && kit->anims.empty()) << "kit " << event.kit_id;
        for (const data::KitModelAttach& model : kit->models) {
            shown.models.emplace(model.model, model.texture);
            // The sign is tested before the cast, since -1 would turn into point 4294967295, which
            // no hero has. Models with a positioner are left out, so the heroes need no point for
            // them.
            if (model.attachment >= 0 && !model.positioner) shown.points.insert(std::uint32_t(model.attachment));
        }
        shown.sounds.insert(kit->sound_kits.begin(), kit->sound_kits.end());
    }
}

TEST(StandinAbilities, EverySpellOfAnAbilityShowsWithoutAComplaint) {
    const render::Install install = open_installation();
    ASSERT_TRUE(install.data);
    const halvoria::combat::AbilityList abilities{halvoria::combat::load_ability_file()};
    // Listens from here on, after the installation is open, so the last check covers the lookups
    // and loads below and not the opening.
    const LogCapture log;
    Shown shown;
    for (const std::uint32_t spell : halvoria::combat::ability_spells(abilities)) {
        SCOPED_TRACE(fmt::format("spell {}", spell));
        EXPECT_TRUE(install.data->spell_info(spell));
        gather(install, spell, shown);
    }
    // Keeps the loops below from passing because there was next to nothing to load.
    EXPECT_GT(shown.models.size(), 10U);
    EXPECT_GT(shown.sounds.size(), 10U);
    for (const auto& [model, texture] : shown.models) {
        const auto request =
            texture != 0 ? render::ModelRequest::item_model(model, texture) : render::ModelRequest::m2(model);
        const render::ModelResult loaded = render::load_model(install, request);
        EXPECT_TRUE(loaded) << "model " << model << ": " << (loaded ? "" : loaded.error());
    }
    for (const std::uint32_t kit : shown.sounds) {
        const auto loaded = render::load_sound(*install.data, {.kit = kit}, 0.5f);
        EXPECT_TRUE(loaded) << "sound kit " << kit << ": " << (loaded ? "" : loaded.error());
    }
    // Any hero may cast or be hit, the creatures among them too.
    EXPECT_FALSE(shown.points.empty());
    for (const auto& hero : halvoria::race::heroes) {
        // This ASSERT stands in the test body itself, so a hero without a model ends the test
        // rather than being dereferenced below.
        const render::ModelResult figure = render::load_model(install, halvoria::race::hero_look(hero, &install));
        ASSERT_TRUE(figure) << hero.name;
        for (const std::uint32_t point : shown.points)
            EXPECT_TRUE((*figure)->attachment(point)) << hero.name << " lacks attachment point " << point;
    }
    // Compared with an empty list rather than tested for emptiness, so a failure prints the
    // complaints themselves.
    EXPECT_EQ(log.complaints(), std::vector<std::string>{});
}

/// Two heroes face each other across the view, one casting at the other.
class StandinSpellPicture : public PhotoStudio {
protected:
    // The members are initialised before this body runs, so the camera and both heroes already
    // exist when the plugin is added. No frame has passed by then: the first update is in the loop
    // below, which runs until both heroes have a model root. The limit of 600 frames keeps a model
    // that never arrives from hanging the test.
    StandinSpellPicture() : PhotoStudio({640, 360}) {
        app.add_plugin<render::VeldraRenderPlugin>();
        app.insert_resource(install);
        world.spawn(DirectionalLight{}, Transform::from_xyz(3, 6, 6).looking_at(Vec3(0.0f)));
        render::OrbitCamera& orbit = *world.edit<render::OrbitCamera>(camera);
        orbit.focus = {0, 1.5f, 0};
        orbit.pitch = 0.1f;
        orbit.distance = 9;
        for (int frame = 0;
             frame < 600 && (render::root_of(world, caster) == Entity{} || render::root_of(world, target) == Entity{});
             ++frame)
            app.update();
    }

    Entity hero_at(std::size_t hero, float x) {
        // The sign of x picks the turn. The hero at -5 turns by -half_pi, which swings the -z
        // direction to +x, and the hero at 5 turns the other way, so both look at the middle.
        return world.spawn(
            halvoria::race::hero_look(halvoria::race::heroes[hero], &install),
            Transform::from_xyz(x, 0, 0).with_rotation(glm::angleAxis(x < 0 ? -half_pi : half_pi, axis_y)));
    }

    /// The first model of this file, and the live particles and ribbon edges that its children show.
    struct Shown {
        // Empty while no such model has been spawned, which is how the test tells that the missile
        // is not there yet or is gone.
        std::optional<Vec3> place;
        std::size_t particles = 0;
        std::size_t ribbon_edges = 0;
    };
    Shown model_of(std::uint32_t file) {
        Shown shown;
        // The query wants both components, so a model that was requested but not yet spawned is
        // not found.
        for (auto [request, spawned] : world.query<const render::ModelRequest, const render::ModelSpawned>()) {
            const auto* m2 = std::get_if<render::ModelRequest::M2>(&request.form);
            if (!m2 || m2->file != file) continue;
            shown.place = world.get<GlobalTransform>(spawned.root)->translation();
            const Children* parts = world.get<Children>(spawned.root);
            // A model without children still has its place; the counts just stay 0.
            if (!parts) break;
            for (const Entity part : *parts) {
                if (const auto* emitter = world.get<render::ParticleEmitterState>(part))
                    shown.particles += emitter->swarm.particles().size();
                if (const auto* ribbon = world.get<render::RibbonState>(part))
                    shown.ribbon_edges += ribbon->edges.size();
            }
            break;
        }
        return shown;
    }

    // The order of these members matters: `hero_at` reads `install`, so it has to be declared
    // before the two heroes.
    const render::Install install = open_installation();
    Entity camera = world.spawn(Camera{.clear_color = backdrop, .tone_mapping = false}, render::OrbitCamera{});
    Entity caster = hero_at(0, -5);
    Entity target = hero_at(1, 5);
    static constexpr Color backdrop = Color::hex(0x203040);
};

TEST_F(StandinSpellPicture, AFireballFliesWithItsSparksAndRibbonAndBurstsOnItsTarget) {
    constexpr std::uint32_t fireball = 133;
    const auto visual = install.data->spell_visual(install.data->spell_visual_for_spell(fireball).value());
    ASSERT_TRUE(visual && visual->missile);
    world.spawn(render::SpellEffect{caster, target, visual->id});

    // The heroes stand at x = -5 and x = 5, so crossing 0 means half the way is done and a trail
    // has had time to form. `missile` is replaced every frame: its counts belong to the same frame
    // as its place, and a missile that vanished early leaves the place empty for the ASSERT below.
    Shown missile;
    for (int frame = 0; frame < 300 && !(missile.place && missile.place->x > 0); ++frame) {
        app.update();
        missile = model_of(visual->missile->model);
    }
    ASSERT_TRUE(missile.place) << "the missile flies";
    EXPECT_GT(missile.particles, 10u);
    EXPECT_GT(missile.ribbon_edges, 3u);
    const Image flight = shoot();
    // A point counts as drawn when its pixel differs from the backdrop by more than the tolerance
    // of 12. The camera clears to that colour with tone mapping off, so an empty pixel can be
    // compared with it directly.
    const auto is_drawn = [&](const Image& picture, Vec3 point) {
        return !looks_like(color_at(picture, camera, point), backdrop, 12);
    };
    EXPECT_TRUE(is_drawn(flight, *missile.place)) << "the ball";
    // The missile flies towards +x, so its trail lies on the -x side. The next check looks ahead
    // and above, where the picture must still be empty.
    EXPECT_TRUE(is_drawn(flight, *missile.place - axis_x * 1.5f)) << "its trail";
    EXPECT_FALSE(is_drawn(flight, *missile.place + Vec3(1.5f, 1.5f, 0))) << "nothing before it";

    // The missile is gone once it has struck, and the sparks of the strike fly about the target.
    for (int frame = 0; frame < 60 && model_of(visual->missile->model).place; ++frame)
        app.update();
    EXPECT_FALSE(model_of(visual->missile->model).place);
    app.update(6);
    const Image strike = shoot();
    std::size_t sparks = 0;
    for (auto [emitter, place] : world.query<const render::ParticleEmitterState, const GlobalTransform>()) {
        // Emitters are told apart by place alone: the target stands at x = 5, so the bound of 4
        // leaves out whatever still glows about the caster at -5.
        if (place.translation().x > 4) sparks += emitter.swarm.particles().size();
    }
    EXPECT_GT(sparks, 10u);
    EXPECT_TRUE(is_drawn(strike, {4.3f, 0.8f, 0})) << "beside the target, which is not so wide";
    // Between the heroes, on the path just flown: the burst must not reach this far, nor the trail
    // remain.
    EXPECT_FALSE(is_drawn(strike, {2, 0.8f, 0}));
}

} // namespace
} // namespace standin
