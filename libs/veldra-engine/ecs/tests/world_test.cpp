/*
 * Checks the world's behaviour by comparing it with plain values, lists or a small model kept
 * beside it. The tests share a few tiny components that carry a number, a text, a bare tag or a
 * counted shared pointer. Tests of change tracking build an App with a watcher system in Update,
 * let a writer run, then update the app and look at what the watcher captured. The others mostly
 * drive a World directly, where commands wait for the end of a run or a flush, and emptied storage
 * waits for the end of a frame.
 */
#include "veldra-engine/engine.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace veldra {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The equality lets Mut::set leave the component unmarked when it is given the value it already
// holds.
struct Health {
    int points = 0;
    bool operator==(const Health&) const = default;
};
struct Label {
    std::string text;
};
struct Flying {};
// Transform stands here for what it requires in turn: the bundle test expects a GlobalTransform
// that Bird does not name.
struct Bird {
    using Requires = Required<Flying, Health, Transform>;
};
// Each living copy adds one to the pointer's use_count, so a missed or doubled destruction shows
// as a wrong number.
struct Loot {
    std::shared_ptr<int> share;
};
// trigger_event climbs from an entity to its parent only for events that ask for it.
struct Knock {
    static constexpr bool bubbles = true;
};

// Copies the list, so the result outlives later changes to the world. An entity without Children
// gives an empty vector.
std::vector<Entity> children_of(const World& world, Entity parent) {
    const Children* children = world.get<Children>(parent);
    return children ? std::vector(children->begin(), children->end()) : std::vector<Entity>{};
}

TEST(World, AStaleHandleIsHarmlessEvenWhenItsIndexIsReused) {
    World world;
    const Entity stale = world.spawn(Health{1});
    world.despawn(stale);
    const Entity heir = world.spawn(Health{2});
    // Only when both handles share an index can a write through the stale one hit the heir, so the
    // rest depends on this.
    ASSERT_EQ(heir.index, stale.index);

    Entity orphan;
    world.run([&](Commands commands) {
        // The orphan's handle is handed out at once, but the commands run later, find the parent
        // gone and leave no child behind.
        orphan = commands.entity(stale).insert(Flying{}).remove<Health>().spawn_child(Health{3});
        commands.despawn(stale);
        commands.despawn(Entity{});
    });
    EXPECT_EQ(world.get<Health>(stale), nullptr);
    EXPECT_EQ(world.get<Health>(heir)->points, 2);
    EXPECT_FALSE(world.has<Flying>(heir));
    EXPECT_FALSE(world.contains(orphan));
}

TEST(World, BundlesFlattenAndRequiredComponentsFillOnlyTheGaps) {
    World world;
    Entity bird;
    world.run([&](Commands& commands) {
        // The empty optional must add no Loot, and this Label is stored first, then replaced by
        // the later one.
        Bundle base{Label{"first"}, Bird{}, std::optional<Loot>{}};
        // Bird requires a Health, but requirements are filled in after all given values are
        // stored, so the 7 stays.
        bird = commands.spawn(std::move(base), std::optional(Health{7}), Label{"second"});
    });
    EXPECT_EQ(world.get<Label>(bird)->text, "second");
    EXPECT_EQ(world.get<Health>(bird)->points, 7);
    EXPECT_TRUE(world.has<Flying>(bird) && world.has<GlobalTransform>(bird));
    EXPECT_FALSE(world.has<Loot>(bird));
}

TEST(World, EveryPathDestroysAComponentExactlyOnce) {
    const auto share = std::make_shared<int>();
    {
        World world;
        // Counting by hand: share itself and this entity make 2, and the parent's Loot makes 3.
        const Entity replaced = world.spawn(Loot{share});
        const Entity parent = world.spawn(Bundle{Loot{share}});
        world.commands().entity(replaced).insert(Loot{share});
        // Parent and child both go when this is applied. The next command then finds no parent and
        // must destroy the Loot it carries.
        world.commands().entity(parent).with_child(Loot{share}).despawn();
        world.commands().entity(parent).insert(Loot{share});
        world.flush();
        // Left are share and the one Loot of the replaced entity, whose first value was destroyed
        // when the second took its place.
        EXPECT_EQ(share.use_count(), 2);
        // This is never flushed, so the queue has to destroy the Loot when the world goes, which
        // brings the count back to 1.
        world.commands().spawn(Loot{share});
    }
    EXPECT_EQ(share.use_count(), 1);
}

TEST(World, KeepsAStrictlyAlignedComponentInPlaceWhileBlocksAroundItEmpty) {
    struct alignas(64) Wide {
        int number = 0;
    };
    World world;
    std::vector<Entity> all;
    all.reserve(8 * 64);
    for (int number = 0; number < 5 * 64; ++number)
        all.push_back(world.spawn(Wide{number}, Label{std::to_string(number)}));
    // Every entity of the second to fourth blocks goes, so their storage is given back at the frame's end.
    for (std::size_t index = 64; index < 4 * 64; ++index)
        world.despawn(all[index]);
    world.end_frame();
    // 192 new entities fill the three freed blocks again, so 320 - 192 + 192 gives the 5 * 64
    // counted below. Numbers from 1000 up tell them from the old ones.
    for (int number = 0; number < 3 * 64; ++number)
        all.push_back(world.spawn(Wide{1000 + number}, Label{std::to_string(1000 + number)}));

    for (auto [entity, wide, label] : world.query<Entity, const Wide, const Label>()) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&wide) % alignof(Wide), 0u) << entity.index;
        // Both components carry the same number, so a row that paired the storage of two entities
        // would differ here.
        EXPECT_EQ(std::to_string(wide.number), label.text) << entity.index;
    }
    EXPECT_EQ(world.query<const Wide>().count(), 5u * 64);
}

TEST(World, ChildrenKeepTheirOrderAndGoWithTheirParent) {
    World world;
    const Entity root = world.spawn();
    const Entity other = world.spawn();
    const Entity a = world.spawn(ChildOf{root});
    const Entity b = world.spawn(ChildOf{root});
    const Entity c = world.spawn(ChildOf{root});
    const Entity grandchild = world.spawn(ChildOf{a});

    // root had a, b, c and is left with a, c.
    world.insert(b, ChildOf{other});
    // c is a child already: it leaves its place, is appended and then rotated to the front, which
    // gives c, a.
    world.insert_child(root, 0, c);
    // adopt climbs from grandchild over a to root, meets the would-be child there and stores no
    // ChildOf.
    world.insert(root, ChildOf{grandchild});
    EXPECT_FALSE(world.has<ChildOf>(root)) << "a loop is refused";
    EXPECT_THAT(descendants(world.query<const Children>(), root), ElementsAre(c, a, grandchild));
    EXPECT_THAT(ancestors(world.query<const ChildOf>(), grandchild), ElementsAre(a, root));

    // Takes c, a and grandchild along, so of the six entities only other and b remain.
    world.despawn(root);
    EXPECT_EQ(world.entity_count(), 2u);
    // b was the last child, so other loses its Children component too.
    world.remove<ChildOf>(b);
    EXPECT_THAT(children_of(world, other), IsEmpty());
}

TEST(Query, AgreesWithAPlainListThroughChurn) {
    World world;
    std::map<Entity, int> expected;
    std::vector<Entity> all;
    for (int number = 0; number < 12'000; ++number) {
        const Entity entity = world.spawn(Health{number}, Label{std::to_string(number)});
        all.push_back(entity);
        if (number % 3 == 0) world.insert(entity, Flying{});
        // Every third entity flies, which the query below filters out, so the list leaves it out
        // as well.
        if (number % 3 != 0) expected[entity] = number;
        if (number % 7 == 6 || (number > 5'000 && number < 5'600)) {
            // Picks from the middle half of all handles so far. For number 6 there are 7 handles:
            // 222 % 7 is 5, 5 / 2 is 2, and adding 7 / 4, which is 1, gives all[3]. The pick may
            // be dead already, which neither despawn nor erase minds.
            const Entity victim = all[static_cast<std::size_t>(number) * 37 % all.size() / 2 + all.size() / 4];
            world.despawn(victim);
            expected.erase(victim);
        }
        if (number % 100 == 0) world.end_frame();
    }

    // The pointer makes Label optional. Every walker here has one, so a negative number in found
    // would betray a lost label.
    const auto walkers = world.query<Entity, Without<Flying>, const Health, const Label*>();
    std::map<Entity, int> found;
    for (auto [entity, health, label] : walkers)
        found[entity] = label ? std::stoi(label->text) : -health.points;
    EXPECT_EQ(found, expected);
    EXPECT_EQ(walkers.count(), expected.size());

    // Points were given in spawn order while indices are reused, so strictly rising points show an
    // order by age and not by index.
    int previous = -1;
    for (auto [entity, health, label] : walkers.in_spawn_order())
        ASSERT_LT(std::exchange(previous, health.points), health.points);

    // A row that the parallel walk missed or met twice would be off by one in the loop below.
    world.query<Health>().for_each_parallel([](auto row) { row.template get<0>().points += 1; });
    for (const auto& [entity, number] : expected)
        ASSERT_EQ(world.get<Health>(entity)->points, number + 1);
}

TEST(Query, KeepsUpWithChurnBetweenAndDuringWalks) {
    World world;
    struct Kept {
        bool flying = false;
        bool labelled = false;
        bool loot = false;
    };
    std::map<Entity, Kept> model;
    std::uint32_t random = 12345;
    // A linear congruential generator with a fixed seed, so each run repeats the same changes. The
    // shift drops the lowest bits, whose patterns repeat soonest. The result lies in 0 to below -
    // 1, and below must not be 0.
    const auto next = [&](std::uint32_t below) {
        random = random * 1664525u + 1013904223u;
        return (random >> 8) % below;
    };
    // Needs a filled model, which is why change spawns when the model is empty.
    const auto pick = [&] { return std::next(model.begin(), next(static_cast<std::uint32_t>(model.size())))->first; };
    const auto change = [&] {
        // 0 spawns, 1 despawns, 2 and 3 toggle Flying and Label, and both 4 and 5 toggle Loot.
        const std::uint32_t what = model.empty() ? 0 : next(6);
        if (what == 0) {
            const Entity entity = world.spawn(Health{1});
            Kept& kept = model[entity];
            kept.labelled = next(2) == 0;
            if (kept.labelled) world.insert(entity, Label{});
            kept.loot = next(3) == 0;
            if (kept.loot) world.insert(entity, Loot{});
            return;
        }
        const Entity entity = pick();
        // This refers into the model, so nothing may use it once the despawn case has erased the
        // entry.
        Kept& kept = model[entity];
        switch (what) {
        case 1:
            world.despawn(entity);
            model.erase(entity);
            break;
        case 2:
            kept.flying ? world.remove<Flying>(entity) : world.insert(entity, Flying{});
            kept.flying ^= true;
            break;
        case 3:
            kept.labelled ? world.remove<Label>(entity) : world.insert(entity, Label{});
            kept.labelled ^= true;
            break;
        default:
            kept.loot ? world.remove<Loot>(entity) : world.insert(entity, Loot{});
            kept.loot ^= true;
            break;
        }
    };
    // Applies the conditions of the query below to the plain flags, then sorts by index, the order
    // in which a walk meets its entities.
    const auto expected = [&] {
        std::vector<Entity> matching;
        for (const auto& [entity, kept] : model) {
            if (!kept.flying && (kept.labelled || kept.loot)) matching.push_back(entity);
        }
        std::ranges::sort(matching, {}, &Entity::index);
        return matching;
    };

    // Kept through all rounds, so one and the same query has to catch up with whatever changed
    // since its last walk.
    const auto walkers = world.query<Entity, const Health, Without<Flying>, WithAny<Label, Loot>>();
    // Rounds of a few changes, and some of more than the pools remember.
    for (const std::uint32_t changes : {3000u, 1u, 0u, 5u, 40u, 1u, 9000u, 2u, 700u, 1u}) {
        for (std::uint32_t count = 0; count < changes; ++count)
            change();
        std::vector<Entity> found;
        for (auto [entity, health] : walkers)
            found.push_back(entity);
        ASSERT_EQ(found, expected());
        ASSERT_EQ(walkers.count(), found.size());
    }

    // A walk of the same query inside a walk leaves the outer one where it was.
    std::vector<Entity> outer;
    std::size_t inner = 0;
    for (auto [entity, health] : walkers) {
        outer.push_back(entity);
        for ([[maybe_unused]] auto row : walkers)
            ++inner;
    }
    ASSERT_EQ(outer, expected());
    // Each outer row sees one complete inner walk, hence the square.
    ASSERT_EQ(inner, outer.size() * outer.size());

    // One that stops matching while the walk has not reached it yet is not met.
    const std::vector<Entity> before = expected();
    // The first and the last match must be different entities, or the one changed below would have
    // been reached already.
    ASSERT_GE(before.size(), 2u);
    std::vector<Entity> found;
    for (auto [entity, health] : walkers) {
        if (found.empty()) world.insert(before.back(), Flying{});
        found.push_back(entity);
    }
    EXPECT_EQ(found, std::vector(before.begin(), before.end() - 1));
}

TEST(Query, LooksUpSingleEntities) {
    World world;
    // Its freed index goes to newer, which therefore lies before older by index although it was
    // spawned later.
    const Entity placeholder = world.spawn();
    const Entity older = world.spawn(Health{1}, Flying{});
    world.despawn(placeholder);
    const Entity newer = world.spawn(Health{2}, Label{});

    // The older entity comes first despite its higher index.
    EXPECT_EQ(world.query<const Health>().first()->points, 1);
    // single wants exactly one match, and two entities have Health.
    EXPECT_EQ(world.query<const Health>().single(), nullptr);
    EXPECT_EQ((world.query<Entity, With<Flying>>().single()), older);
    EXPECT_THAT((world.query<WithAny<Flying, Label>>().entities()), ElementsAre(older, newer));

    // Has reports Flying as a bool without filtering by it. older is turned away because it lacks
    // the Label.
    const auto labelled = world.query<Has<Flying>, Health, const Label>();
    EXPECT_FALSE(labelled.get(older));
    EXPECT_EQ(labelled.get<Health>(newer)->points, 2);
    auto [flies, health, label] = *labelled.get(newer);
    EXPECT_FALSE(flies);

    // Its index still free, a handle of an entity that is gone matches nothing.
    const Entity gone = world.spawn(Health{3});
    world.despawn(gone);
    // A query that names no component, or only one that must be absent, cannot learn from a pool
    // that the entity is gone, so all three forms are asked.
    EXPECT_FALSE(world.query<Entity>().contains(gone));
    EXPECT_FALSE(world.query<const Health>().contains(gone));
    EXPECT_FALSE((world.query<Entity, Without<Flying>>().get(gone)));
}

TEST(Changes, AreMarkedByWriteAccessOrByARealWrite) {
    App app;
    World& world = app.world();
    const Entity a = world.spawn(Health{1});
    const Entity b = world.spawn(Health{2});
    std::vector<Entity> changed;
    std::vector<Entity> added;
    // The watcher takes its findings first and then gets write access to a, which marks it. The
    // second check below expects nothing, so a system must not be told of its own writes.
    app.add(Update, [&](Query<Changed<Health>> marked, Query<Added<Health>> fresh, Query<Health> own_writes) {
        changed = marked.entities();
        added = fresh.entities();
        own_writes.get(a);
    });
    const auto changed_after = [&](ecs::System writer) {
        world.run(std::move(writer));
        app.update();
        return changed;
    };

    EXPECT_THAT(changed_after([] {}), ElementsAre(a, b)) << "the first run sees everything";
    EXPECT_THAT(changed_after([&](Query<const Health> all) { all.get(b); }), IsEmpty());
    // Asking for a writable Health marks it, although nothing is written.
    EXPECT_THAT(changed_after([&](Query<Health> all) { all.get(b); }), ElementsAre(b));
    // Mut marks only a real difference: b holds 2 already, so a alone counts as changed.
    EXPECT_THAT(changed_after([](Query<Mut<Health>> all) {
                    for (auto [health] : all)
                        health.set({2});
                }),
                ElementsAre(a));
    // An insertion marks even an equal value, because store does not compare.
    EXPECT_THAT(changed_after([&](Commands commands) { commands.entity(b).insert(Health{2}); }), ElementsAre(b));
    EXPECT_THAT(added, IsEmpty()) << "replacing is not adding";
}

TEST(Changes, AreFoundAmongManyOrFewInABlock) {
    App app;
    World& world = app.world();
    // Two full blocks of 64, and 22 entities in a third.
    constexpr int count = 150;
    std::vector<Entity> all;
    all.reserve(count);
    for (int number = 0; number < count; ++number)
        all.push_back(world.spawn(Health{number}));
    std::vector<Entity> changed;
    std::vector<Entity> added;
    app.add(Update, [&](Query<Entity, Changed<Health>> marked, Query<Entity, Added<Health>> fresh) {
        changed = marked.entities();
        added = fresh.entities();
    });
    app.update();
    ASSERT_EQ(changed, all);

    // Whole blocks, scattered slots from the first of a block to its last, and a few alone.
    for (const int every : {1, 3, 37, 200}) {
        std::vector<Entity> written;
        world.run([&](Query<Entity, Mut<Health>> healths) {
            for (auto [entity, health] : healths) {
                // 63 and 64 lie on either side of a block border. With 37 this writes 0, 37, 63,
                // 64, 74, 111 and 148, with 200 just 0, 63 and 64.
                if (entity.index % every == 0 || entity.index == 63 || entity.index == 64) {
                    health.edit().points += 1;
                    written.push_back(entity);
                }
            }
        });
        app.update();
        EXPECT_EQ(changed, written) << "every " << every;
        EXPECT_THAT(added, IsEmpty());
    }
    world.despawn(all[70]);
    // Takes over the freed slot 70 and has to be reported as both added and changed.
    const Entity newcomer = world.spawn(Health{});
    app.update();
    EXPECT_THAT(added, ElementsAre(newcomer));
    EXPECT_THAT(changed, ElementsAre(newcomer));
}

TEST(Changes, MarkedOnAComponentThatLeftItsBlockEmptyAreGoneWithIt) {
    App app;
    World& world = app.world();
    const Entity leaving = world.spawn(Health{1}, Label{});
    // A full block of fillers pushes staying into a later block, so leaving has the only Health in
    // its own.
    for (std::uint32_t filler = 0; filler < ecs::block_size; ++filler)
        world.spawn(Label{});
    const Entity staying = world.spawn(Health{2}, Label{});
    std::vector<Entity> changed;
    app.add(Update, [&](Query<Entity, With<Label>, Changed<Health>> marked) { changed = marked.entities(); });
    app.update();
    ASSERT_THAT(changed, ElementsAre(leaving, staying));

    // Marked, then taken away, and its emptied page given back before the watcher runs again.
    world.run([&](Query<Health> all) { all.get(leaving); });
    world.remove<Health>(leaving);
    world.end_frame();
    app.update();
    EXPECT_THAT(changed, IsEmpty());
    world.insert(leaving, Health{3});
    app.update();
    EXPECT_THAT(changed, ElementsAre(leaving));
}

TEST(Changes, OfAComponentWhosePageIsGoneAreNoFault) {
    App app;
    World& world = app.world();
    // A block of others keeps the component's pool from running empty.
    for (int other = 0; other < 64; ++other)
        world.spawn(Health{1});
    // The first slot of the second block, so its Health has a page to itself.
    const Entity entity = world.spawn(Health{1}, Label{"a"});
    bool watching = true;
    std::vector<Entity> changed{entity};
    app.add(Update, group([&](Query<Entity, With<Label>, Changed<Health, Flying>> moved) {
                        changed = moved.entities();
                    }).run_if([&] { return watching; }));
    app.update();

    // While the watcher rests, the health changes and goes, and the frame's end frees its emptied page.
    watching = false;
    world.run([](Query<Mut<Health>> healths) {
        // 1 becomes 2, a real difference, so every Health is marked.
        for (auto [health] : healths)
            health.set({2});
    });
    world.remove<Health>(entity);
    app.update();

    watching = true;
    app.update();
    EXPECT_THAT(changed, IsEmpty()) << "the only change was to a component that is gone";
}

TEST(Changes, OfAResourceReachEachWatcherOnce) {
    App app;
    int runs = 0;
    app.add(Update, group([&] { ++runs; }).run_if(resource_changed<Health>()));
    const auto runs_after = [&](ecs::System writer) {
        app.world().run(std::move(writer));
        // Two frames follow each writer, so a watcher told twice of one change would count 2.
        app.update(2);
        return std::exchange(runs, 0);
    };
    EXPECT_EQ(runs_after([] {}), 0);
    EXPECT_EQ(runs_after([](Commands commands) { commands.insert_resource(Health{1}); }), 1);
    // Setting the value it already holds leaves the resource unmarked.
    EXPECT_EQ(runs_after([](Mut<Health> health, const Health&) { health.set({1}); }), 0);
    EXPECT_EQ(runs_after([](Mut<Health> health) { health.edit().points = 5; }), 1);
    // A plain pointer gives write access, so merely asking for it counts as a change.
    EXPECT_EQ(runs_after([](Health*) {}), 1);
}

TEST(Messages, AndRemovalsLastTwoFramesWithACursorForEachReader) {
    App app;
    std::vector<std::string> log;
    bool slow_reader_runs = false;
    // Each system made here has its own place in the logs, which lets slow read later what fast
    // has read already.
    const auto reader = [&](std::string name) {
        return [&log, name](MessageReader<Label> labels, Removed<Health> removed) {
            for (const Label& label : labels.read())
                log.push_back(name + label.text);
            if (!removed.read().empty()) log.push_back(name + "removal");
        };
    };
    app.add(Update, chain(reader("fast "), group(reader("slow ")).run_if([&] { return slow_reader_runs; })));

    // Two frames end before slow first runs, so this message is gone by then, while "kept" has
    // seen only one end.
    app.world().send(Label{"lost"});
    app.update();
    app.world().send(Label{"kept"});
    app.world().despawn(app.world().spawn(Health{}));
    app.update();
    slow_reader_runs = true;
    // The second of these frames adds nothing to the log, since both readers are through with it.
    app.update(2);
    EXPECT_THAT(log, ElementsAre("fast lost", "fast kept", "fast removal", "slow kept", "slow removal"));
}

TEST(Observers, SeeWholeInsertionsAndComponentsThatAreLeaving) {
    World world;
    std::vector<int> seen;
    // Flying is listed before Health in the spawn below, yet the Health is found, because
    // observers are called after the whole insertion.
    world.observe([&](OnAdd<Flying> added, Query<const Health> all, Commands commands) {
        seen.push_back(all.get(added.entity())->points);
        commands.entity(added.entity()).insert(Label{"observed"});
    });
    // The Health can still be read while it is leaving. Despawning the same entity in here must
    // not set this observer off again.
    world.observe([&](OnRemove<Health> removed, World& same) {
        seen.push_back(-same.get<Health>(removed.entity())->points);
        same.despawn(removed.entity());
    });

    const Entity parent = world.spawn(Flying{}, Health{4});
    EXPECT_TRUE(world.has<Label>(parent));
    // A replacement is no arrival, so seen gets no second 4.
    world.insert(parent, Flying{});
    world.spawn(Health{5}, ChildOf{parent});
    // The parent's Health is announced before its child is despawned, hence -4 before -5.
    world.despawn(parent);
    EXPECT_THAT(seen, ElementsAre(4, -4, -5));
    EXPECT_EQ(world.entity_count(), 0u);
}

TEST(Observers, HearABubblingEventUntilOneStopsIt) {
    World world;
    const Entity root = world.spawn();
    const Entity middle = world.spawn(ChildOf{root});
    const Entity leaf = world.spawn(ChildOf{middle});
    std::vector<Entity> reached;
    world.observe([&](On<Knock> knock) { reached.push_back(knock.entity()); });
    world.trigger(Knock{}, leaf);
    EXPECT_THAT(std::exchange(reached, {}), ElementsAre(leaf, middle, root));

    // The world's observers run before those of the entity, so middle is still noted. The despawn
    // is a command and waits until the event is through.
    world.observe(middle, [&](On<Knock> knock, Commands commands) {
        commands.despawn(knock.origin());
        knock.stop();
    });
    world.trigger(Knock{}, leaf);
    EXPECT_THAT(reached, ElementsAre(leaf, middle));
    EXPECT_FALSE(world.contains(leaf));
}

} // namespace
} // namespace veldra
