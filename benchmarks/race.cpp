#include "base/race_clock.hpp"
#include "figure.hpp"
#include "race/testing/headless_race.hpp"
#include "veldra-base/testing/scoped_env.hpp"

#include <fmt/format.h>

namespace {

using namespace halvoria;

/// Race seconds per second of the machine, for a race of six stepped at 1/60 s, with storm waves and no drawing.
double race_speed(float race_seconds) {
    const veldra::ScopedEnv autopilot("HALVORIA_AUTOPILOT", "1");
    const veldra::ScopedEnv weather("HALVORIA_WEATHER", "always");
    auto app = race::testing::headless_race(course::SiteId::Kristallsee);
    veldra::World& world = app->world();
    const double seconds = bench::seconds_of([&] {
        while (world.resource<veldra::State<Phase>>() != Phase::Results &&
               world.resource<race::RaceClock>().elapsed < race_seconds)
            app->update();
    });
    return static_cast<double>(world.resource<race::RaceClock>().elapsed) / seconds;
}

void measure_races() {
    bench::at_least("a Wettkampf race of six on Kristallsee, race seconds per real second", race_speed(infinity), 50.0,
                    "x");
}

const bench::Subject race{"race", measure_races};

} // namespace
