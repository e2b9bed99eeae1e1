#include "combat/ability.hpp"
#include "course/wanted_course.hpp"
#include "figure.hpp"
#include "menu/menu_plugin.hpp"
#include "menu/menu_state.hpp"
#include "online/streamer.hpp"
#include "profile/profile.hpp"
#include "race/racer.hpp"
#include "shell/phase.hpp"
#include "shell/race_choice.hpp"
#include "shell/settings/settings.hpp"
#include "ui/ui_plugin.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/ui/style.hpp"
#include "veldra-engine/window/window.hpp"

#include <fmt/format.h>

namespace {

using namespace halvoria;

constexpr int runs = 301;

/// The median main-thread time of a frame of the title menu on a page that nothing changes, and whether such frames
/// spawn anything.
void idle_page(menu::MenuScreen page, const char* what) {
    veldra::App app;
    app.init_state(Phase::Title).add_plugin<UiPlugin>().add_plugin<menu::MenuPlugin>();
    app.init_resource<profile::Profile, RaceChoice, Settings, race::Racers, Streamer, course::PendingCourse,
                      course::WantedCourse, combat::AbilityList>();
    veldra::World& world = app.world();
    world.edit_resource<veldra::Window>().size = {1920, 1040};
    world.insert_resource(page);
    world.edit_resource<RaceChoice>().mode = Mode::Solo;
    world.spawn(veldra::Camera::overlay());
    world.flush();
    app.update(3);
    bench::at_least(fmt::format("interface nodes of the {}", what),
                    static_cast<double>(world.query<veldra::Entity, veldra::With<veldra::Style>>().count()), 100.0, "");

    const std::size_t entities = world.query<veldra::Entity>().count();
    const double frame = bench::median_seconds(runs, [&] { app.update(); });
    bench::at_most(fmt::format("an idle frame of the {}, drawing aside", what), frame * 1e3, 0.5, "ms");
    bench::at_most("entities that its idle frames spawn",
                   static_cast<double>(world.query<veldra::Entity>().count() - entities), 0.0, "");
}

void measure() {
    idle_page(menu::MenuScreen::Modes, "mode page");
    idle_page(menu::MenuScreen::Setup, "setup page");
}

const bench::Subject subject{"menu", measure};

} // namespace
