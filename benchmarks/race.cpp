#include "figure.hpp"
#include "race/race_clock.hpp"
#include "race/testing/headless_race.hpp"
#include "veldra-base/testing/scoped_env.hpp"

#include <fmt/format.h>

namespace {

using namespace halvoria;

/// Race seconds per second of the machine, for a race of six stepped at 1/60 s, with storm waves and no drawing.
double race_speed(bool whole_course, float race_seconds) {
    const veldra::ScopedEnv autopilot("HALVORIA_AUTOPILOT", "1");
    const veldra::ScopedEnv weather("HALVORIA_WEATHER", "always");
    auto app = race::testing::headless_race(course::SiteId::Kristallsee, whole_course);
    veldra::World& world = app->world();
    const double seconds = bench::seconds_of([&] {
        while (world.resource<veldra::State<Phase>>() != Phase::Results &&
               world.resource<race::RaceClock>().elapsed < race_seconds)
            app->update();
    });
    return static_cast<double>(world.resource<race::RaceClock>().elapsed) / seconds;
}

void measure_races() {
    bench::at_least("a race of six bots to the summit of a stretch of Kristallsee, per real second",
                    race_speed(false, 900.0f), 50.0, "race s");
    bench::at_least("five minutes of a race of six on all of Kristallsee, per real second", race_speed(true, 300.0f),
                    50.0, "race s");
}

const bench::Subject race{"race", measure_races};

} // namespace
