#pragma once

#include "base/phase.hpp"
#include "base/storm.hpp"
#include "combat/ability_file.hpp"
#include "combat/race_systems.hpp"
#include "combat/traps.hpp"
#include "course/course_entities.hpp"
#include "course/testing/box_world.hpp"
#include "veldra-render/effects/spell_effect.hpp"

#include <string_view>

// A course of blocks in a line along -z, with racers on it, and every resource that the combat systems read.
namespace halvoria::combat::testing {

/// Metres between route nodes.
inline constexpr float node_spacing = 3.0f;
inline constexpr std::size_t node_count = 10;

/// Every node on a block of its own, at the height of `height(node)`.
inline course::Course line_course(float (*height)(std::size_t) = [](std::size_t) { return 0.0f; }) {
    course::Course course;
    const course::SharedShape block = course::box_shape(2.6f, 2.6f, 1.0f);
    for (std::size_t node = 0; node < node_count; ++node) {
        const Vec3 at(0.0f, height(node), -node_spacing * static_cast<float>(node));
        course.pieces.push_back(
            course::PlacedPiece::make(1000 + static_cast<std::uint32_t>(node), block, 1.0f, 0.0f, at, 1));
        course.route.push_back({.piece = node, .section = 1, .position = at, .takeoff = at});
    }
    course.end = course.route.back().position;
    return course;
}

/// A spell visual for every spell, so that each cast shows what it shows.
inline Spells known_spells(const AbilityList& abilities) {
    Spells spells{.started = true};
    for (const std::uint32_t spell : ability_spells(abilities))
        spells.list.push_back({.name = "spell", .visual = spell + 1, .spell = spell, .missile_speed = 30.0f});
    return spells;
}

struct Arena {
    App app{RunMode::headless(1.0 / 60.0)};
    World& world = app.world();

    Arena() {
        app.init_state(Phase::Racing);
        world.insert_resource(AbilityList{load_ability_file()});
        world.insert_resource(known_spells(world.resource<AbilityList>()));
        world.insert_resource(AbilityLog{});
        world.insert_resource(NetLog{});
        world.insert_resource(Bolts{});
        world.insert_resource(PlayerTarget{});
        world.insert_resource(race::RaceStats{});
        world.insert_resource(TrapTime{});
        world.insert_resource(TrapLog{});
        world.insert_resource(Crumbles{});
        world.insert_resource(line_course());
    }

    /// A racer on the ground, facing -z.
    Entity racer(Vec3 at, bool player = false, std::size_t node = 1) {
        race::Racer racer{.is_player = player};
        racer.set_progress(node);
        return world.spawn(racer, render::Unit{}, Transform::from_translation(at), Loadout{}, Cooldowns{}, Buffs{},
                           Intent{});
    }

    std::size_t ability(std::string_view id) const {
        const auto& list = world.resource<AbilityList>().list;
        for (std::size_t index = 0; index < list.size(); ++index)
            if (list[index].id == id) return index;
        return list.size();
    }

    /// Wishes for the ability in its own slot, and runs the casting.
    void cast(Entity caster, std::string_view id) {
        const std::size_t index = ability(id);
        const auto slot = static_cast<std::uint8_t>(world.resource<AbilityList>().list.at(index).slot);
        world.edit<Loadout>(caster)->slots[slot] = index;
        world.edit<Intent>(caster)->slot = slot;
        world.run(cast_abilities);
    }

    const render::Unit& unit(Entity entity) const { return *world.get<render::Unit>(entity); }
    const Buffs& buffs(Entity entity) const { return *world.get<Buffs>(entity); }
    Vec3 position(Entity entity) const { return world.get<Transform>(entity)->translation; }

    template <class T>
    std::size_t count() {
        return world.query<With<T>>().count();
    }
};

} // namespace halvoria::combat::testing
