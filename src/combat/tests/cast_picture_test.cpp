#include "base/racer.hpp"
#include "combat/ability_file.hpp"
#include "combat/race_systems.hpp"
#include "standin/testing/installation.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-engine/render/light.hpp"
#include "veldra-engine/render/material.hpp"
#include "veldra-engine/render/mesh.hpp"
#include "veldra-engine/render/mesh_instance.hpp"
#include "veldra-engine/testing/photo_studio.hpp"
#include "veldra-render/effects/spell_effect.hpp"
#include "veldra-render/models/install.hpp"
#include "veldra-render/plugin.hpp"

#include <gtest/gtest.h>

namespace halvoria::combat {
namespace {

/// A fireball from one hero at another, on the stand-in's spells, drawn.
class StandinCastPicture : public PhotoStudio {
protected:
    // The base and the members are set up before this body runs, so `started_in_` is noted before
    // the directory changes.
    StandinCastPicture() : PhotoStudio({640, 360}) {
        std::filesystem::current_path(standin::testing::installation_dir() / "home");
    }
    ~StandinCastPicture() override { std::filesystem::current_path(started_in_); }

    /// A racer shown as a coloured block, since the stand-in has no figures.
    Entity racer(Vec3 at, float yaw, Color color) {
        race::Racer racer{.name = "racer"};
        // Past node 0, where a racer still counts as being at the start and is not knocked away.
        racer.set_progress(1);
        const Entity entity = world.spawn(racer, render::Unit{},
                                          Transform::from_translation(at).with_rotation(glm::angleAxis(yaw, axis_y)),
                                          Visibility::Inherited, Loadout{}, Cooldowns{}, Buffs{}, Intent{});
        // The block is 1.8 m high and centred on its own origin, so raising it by 0.9 m puts its
        // base at the racer's feet.
        world.commands().entity(entity).spawn_child(MeshInstance{add(Mesh::cuboid(Vec3(0.7f, 1.8f, 0.5f)))},
                                                    MeshMaterial{add(StandardMaterial{.base_color = color})},
                                                    Transform::from_xyz(0, 0.9f, 0));
        // Commands are queued; without the flush the child would not exist yet when the caller
        // gets the entity.
        world.flush();
        return entity;
    }

    ScopedEnv no_repair{"VELDRA_REPAIR", "0"};

private:
    Path started_in_ = std::filesystem::current_path();
};

TEST_F(StandinCastPicture, AFireballFliesFromTheCasterToItsTarget) {
    app.add_plugin<render::VeldraRenderPlugin>().add_plugin<render::OpenInstallPlugin>().add_plugin<AbilitiesPlugin>();
    app.insert_resource(AbilityList{load_ability_file()});
    app.insert_resource(NetLog{});
    app.insert_resource(Bolts{});
    app.insert_resource(race::RaceStats{});
    // Chained so that casting comes first and a new bolt is already known to `fly_bolts` in the
    // same frame.
    app.add(Update, chain(cast_abilities, fly_bolts));
    world.spawn(DirectionalLight{}, Transform::from_xyz(2, 6, 4).looking_at(Vec3(0.0f)));
    const Entity camera = world.spawn(Camera{.clear_color = Color::hex(0x26303c), .tone_mapping = false},
                                      Transform::from_xyz(0, 2.2f, 7.5f).looking_at(Vec3(0, 1.2f, 0)));
    for (int frame = 0; frame < 600 && !world.has_resource<render::Install>(); ++frame)
        app.update();
    ASSERT_TRUE(world.has_resource<render::Install>());
    // Facing each other across 6 m: the caster looks along -x.
    const Entity caster = racer(Vec3(3, 0, 0), half_pi, Color::hex(0x3c78d8));
    racer(Vec3(-3, 0, 0), -half_pi, Color::hex(0x6aa84f));
    // The slab is 0.2 m thick and centred at -0.1, so its top lies at y = 0, where the racers
    // stand.
    world.spawn(MeshInstance{add(Mesh::cuboid(Vec3(12, 0.2f, 4)))},
                MeshMaterial{add(StandardMaterial{.base_color = Color::hex(0x8a7a5c)})},
                Transform::from_xyz(0, -0.1f, 0));
    for (int frame = 0; frame < 600 && world.resource<Spells>().empty(); ++frame)
        app.update();
    // Lets the scene settle, so that differences between the two pictures come from the cast.
    app.update(60);
    const Image before = shoot();

    const AbilityList& abilities = world.resource<AbilityList>();
    // Relies on the list holding this id, as the loop has no other end.
    std::size_t fireball = 0;
    while (abilities.list[fireball].id != "feuerball")
        ++fireball;
    // The loadout says which ability sits in slot 2, and the intent asks for that slot; the next
    // update casts it.
    world.edit<Loadout>(caster)->slots[2] = fireball;
    world.edit<Intent>(caster)->slot = 2;
    app.update();
    ASSERT_EQ(world.resource<AbilityLog>().uses.at("feuerball").uses, 1u);
    ASSERT_EQ(world.query<const render::SpellEffect>().count(), 1u) << "the stand-in knows the spell's visual";
    app.update(8);
    const Image during = shoot();

    // The fireball is on its way, between the two heroes.
    const Vec2 from =
        *world.get<Camera>(camera)->world_to_viewport(*world.get<GlobalTransform>(camera), Vec3(2, 0.4f, 0));
    const Vec2 to =
        *world.get<Camera>(camera)->world_to_viewport(*world.get<GlobalTransform>(camera), Vec3(-2, 2.4f, 0));
    // The two projected points span a box in the picture. The camera looks along -z, so the target
    // is on the left, and viewport y grows downwards: `to` is the upper left corner and `from` the
    // lower right. At x = 2 and -2 the box stays 1 m clear of both racers' centres, which keeps
    // them out of the count.
    std::size_t changed = 0;
    for (auto x = static_cast<std::uint32_t>(to.x); x < static_cast<std::uint32_t>(from.x); ++x)
        for (auto y = static_cast<std::uint32_t>(to.y); y < static_cast<std::uint32_t>(from.y); ++y)
            if (!colour_near(before.pixel(x, y), during.pixel(x, y), 24)) ++changed;
    EXPECT_GT(changed, 40u);
}

} // namespace
} // namespace halvoria::combat
