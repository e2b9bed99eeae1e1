/*
 * Runs small apps and checks in what order, how often and with what timing their systems run. In
 * the fixture's tests, systems append letters to a shared `Trace` resource, so a missing, repeated
 * or misplaced run shows as a wrong character in the text. The clock tests run without a fixed
 * step, on a `FakeClock` that sleeping moves forward.
 */
#include "veldra-base/testing/fake_clock.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-engine/engine.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace veldra {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

enum class Phase { Title, Racing, Results };
enum class RaceSet { Rules };

struct Trace {
    std::string text;
};
struct Marker {};

// A separate function for each letter, so that `before` and `after` can name one system by its
// function.
template <char letter>
void write(Trace& trace) {
    trace.text += letter;
}

class AppTest : public testing::Test {
protected:
    AppTest() { app.init_resource<Trace>(); }

    std::string frame() {
        app.update();
        // Emptied as it is read, so the text returned covers this frame alone.
        return std::exchange(world.edit_resource<Trace>().text, "");
    }

    App app;
    // Has to stay below `app`, since members are initialised in the order they are declared.
    World& world = app.world();
};

// Systems are added far from the expected order, so the constraints have to sort them. Nothing
// ever adds `write<'z'>`, and ordering `a` after it has no effect. `e` has no constraint, yet
// precedes `f`, because the UI stages wait for whatever is not ordered behind them.
TEST_F(AppTest, OrdersAgainstLaterSystemsSetsAndStages) {
    app.add(PostUpdate, group(write<'g'>).after(Stage::TransformPropagation));
    app.add(PostUpdate, group(write<'f'>).in_set(Stage::UiLayout));
    app.add(PostUpdate, chain(write<'c'>, write<'d'>).after(RaceSet::Rules));
    app.add(PostUpdate, group(write<'b'>).in_set(RaceSet::Rules));
    app.add(PostUpdate, group(write<'a'>).before(write<'b'>).after(write<'z'>));
    app.add(PostUpdate, write<'e'>);
    EXPECT_EQ(frame(), "abcdefg");

    // A condition added after a frame has run still takes effect. Without a `Marker` the set is
    // skipped, so `b` drops out, while `c` and `d`, ordered after the set, run all the same.
    app.add(PostUpdate, system_set(RaceSet::Rules).run_if(resource_exists<Marker>()));
    EXPECT_EQ(frame(), "acdefg");
}

TEST_F(AppTest, NamesTheSystemsOfACycle) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    app.add(Update, chain(write<'a'>, write<'b'>));
    // The chain puts `a` before `b`; `c` after `b` and before `a` closes the ring a, b, c, a.
    app.add(Update, group(write<'c'>).named("culprit").after(write<'b'>).before(write<'a'>));
    EXPECT_DEATH(app.update(), testing::AllOf(testing::HasSubstr("is a cycle:"), testing::HasSubstr("\n  culprit")));
}

TEST_F(AppTest, AChainSeesItsOwnCommandsAndIsAskedOnceAFrame) {
    const auto spawn = [](Commands commands) { commands.spawn(Marker{}); };
    const auto count = [](Query<With<Marker>> markers, Trace& trace) { trace.text += std::to_string(markers.count()); };
    // The spawn is applied before the second count, hence "01". That count runs although a
    // `Marker` exists by then, because the condition is asked once for the whole chain; asked per
    // system, it would leave "0". In the next frame the condition fails at the outset and nothing
    // runs.
    app.add(Update, chain(count, spawn, count).run_if(!any_match<With<Marker>>()));
    EXPECT_EQ(frame(), "01");
    EXPECT_EQ(frame(), "");
}

TEST_F(AppTest, EachInstanceOfAFunctionHasItsOwnState) {
    // The plus sign turns the lambda into a plain function pointer, so both calls add the same
    // function. One counter shared by the two would give "12" and then "34".
    const auto count = +[](Local<int> runs, Trace& trace) { trace.text += std::to_string(++*runs); };
    app.add(Update, count).add(Last, count);
    EXPECT_EQ(frame(), "11");
    EXPECT_EQ(frame(), "22");
}

TEST_F(AppTest, ReportsFailuresAndGoesOn) {
    std::vector<std::string> errors;
    world.set_error_handler([&](const SystemError& error) { errors.push_back(error.name + ": " + error.text); });
    app.add(Startup, group([]() -> SystemResult { return std::unexpected("no track"); }).named("load"));
    // The first system cannot run while there is no `Marker` resource, but the rest of the chain
    // does. It fails in two frames and is reported once. Having no name of its own, it is reported
    // by its place in the source.
    app.add(Update, chain([](const Marker&, Trace& trace) { trace.text += "m"; }, write<'a'>));

    EXPECT_EQ(frame(), "a");
    EXPECT_EQ(frame(), "a");
    app.insert_resource(Marker{});
    EXPECT_EQ(frame(), "ma");
    EXPECT_THAT(errors, ElementsAre("load: no track", AllOf(HasSubstr("app_test.cpp:"), HasSubstr("Marker does not"))));
}

TEST_F(AppTest, ChangesStateBetweenPreUpdateAndUpdate) {
    app.init_state(Phase::Title);
    app.add(Startup, write<'s'>).add(PreUpdate, write<'p'>);
    app.add(OnEnter(Phase::Title), write<'T'>).add(OnExit(Phase::Title), write<'t'>);
    app.add(OnEnter(Phase::Racing), write<'R'>).add(OnEnter(Phase::Results), write<'X'>);
    app.add(Update, group(write<'u'>).run_if(in_state(Phase::Racing, Phase::Results)));
    const Entity menu = world.spawn(DespawnOnExit{Phase::Title});
    // Has no `DespawnOnExit` of its own; it goes because its parent does.
    const Entity button = world.spawn(ChildOf{menu});
    const Entity racer = world.spawn(DespawnOnExit{Phase::Racing});
    EXPECT_EQ(frame(), "sTp");

    // The second request replaces the first, so `Results` is never entered and no "X" is written.
    world.edit_resource<NextState<Phase>>().set(Phase::Results);
    world.edit_resource<NextState<Phase>>().set(Phase::Racing);
    EXPECT_EQ(frame(), "ptRu");
    EXPECT_FALSE(world.contains(button));
    EXPECT_TRUE(world.contains(racer));
    EXPECT_EQ(frame(), "pu");
}

TEST_F(AppTest, BuildsAPluginOnceAndEndsWithTheFailingStatus) {
    struct QuitPlugin {
        void build(App& app) {
            app.add(Update, chain(write<'q'>, [](Commands commands) {
                        // The failure is sent between two successes, so neither the first nor the
                        // last message simply wins.
                        for (const int status : {0, 3, 0})
                            commands.send(AppExit{status});
                    }));
        }
    };
    EXPECT_EQ(app.add_plugin<QuitPlugin>().add_plugin<QuitPlugin>().run(), 3);
    EXPECT_EQ(world.resource<Trace>().text, "q");
}

struct PacedSeconds {
    std::vector<double> seen;
};

TEST(Clocks, TheNextFrameIsToldHowLongAnUnseenGameSleptToKeepItsPace) {
    FakeClock clock;
    App app(RunMode{});
    app.init_resource<PacedSeconds>();
    app.add(Update, [](const WallClock& wall, PacedSeconds& paced, Commands commands) {
        // The first frame has no earlier sleep to report and sees 0. Later ones see what 5 ms of
        // work left of a sixtieth of a second, about 11.7 ms.
        paced.seen.push_back(wall.paced_seconds);
        // The frame's own work.
        sleep_for(std::chrono::milliseconds(5));
        if (paced.seen.size() == 3) commands.send(AppExit{0});
    });
    EXPECT_EQ(app.run(), 0);
    const double slept = 1.0 / 60 - 0.005;
    EXPECT_THAT(app.world().resource<PacedSeconds>().seen,
                ElementsAre(0.0, testing::DoubleNear(slept, 1e-6), testing::DoubleNear(slept, 1e-6)));
}

TEST(Clocks, OnlyAWindowThatNoDisplayPacesIsHeldToTheDisplaysPace) {
    struct Case {
        const char* name;
        Window window;
        bool paced;
    };
    for (const auto& [name, window, paced] : {
             Case{"hidden, vsync on", {.vsync = true, .visible = false}, true},
             Case{"hidden, vsync off: it stands for a shown window", {.vsync = false, .visible = false}, false},
             Case{"minimised, vsync off", {.vsync = false, .visible = true, .minimized = true}, true},
             Case{"shown: its swapchain paces it", {.vsync = true, .visible = true}, false},
         }) {
        FakeClock clock;
        App app(RunMode{});
        app.world().edit_resource<Window>() = window;
        app.init_resource<PacedSeconds>();
        app.add(Update, [](const WallClock& wall, PacedSeconds& seen, Commands commands) {
            seen.seen.push_back(wall.paced_seconds);
            // Two frames are needed, because the wait after the first is only told to the second.
            if (seen.seen.size() == 2) commands.send(AppExit{0});
        });
        EXPECT_EQ(app.run(), 0);
        EXPECT_EQ(app.world().resource<PacedSeconds>().seen.back() > 0, paced) << name;
    }
}

TEST(Clocks, GameTimeIsCappedAndPausesWhileRealTimeRuns) {
    FakeClock clock;
    App app(RunMode{});
    const auto& real = app.world().resource<RealClock>();
    auto& game = app.world().edit_resource<GameClock>();
    // This frame comes before any sleep, so the two seconds fall between two frames and count as
    // one delta, which game time cuts to 0.25.
    app.update();
    sleep_for(std::chrono::seconds(2));
    app.update();
    EXPECT_FLOAT_EQ(real.delta(), 2.0f);
    EXPECT_FLOAT_EQ(game.delta(), 0.25f);

    game.pause();
    sleep_for(std::chrono::seconds(1));
    app.update();
    EXPECT_FLOAT_EQ(real.elapsed(), 3.0f);
    EXPECT_FLOAT_EQ(game.elapsed(), 0.25f);
}

TEST(RunMode, TakesOnlyAPositiveStep) {
    const ScopedEnv draw("VELDRA_DRAW", "captures");
    for (const auto& [text, step] : std::map<std::string, std::optional<double>>{
             {"0.05", 0.05}, {"0", {}}, {"-1", {}}, {"inf", {}}, {"fast", {}}}) {
        const ScopedEnv variable("VELDRA_STEP", text);
        EXPECT_EQ(RunMode::from_environment().fixed_step, step) << text;
    }
    // `VELDRA_DRAW` is still set here, and the rejected steps have not disturbed it.
    EXPECT_EQ(RunMode::from_environment().draw, DrawMode::Captures);
}

} // namespace
} // namespace veldra
