#include "base/menu_state.hpp"
#include "base/online.hpp"
#include "base/phase.hpp"
#include "base/profile.hpp"
#include "base/race_choice.hpp"
#include "base/racer.hpp"
#include "base/settings.hpp"
#include "base/spells.hpp"
#include "base/streamer.hpp"
#include "combat/ability.hpp"
#include "course/wanted_course.hpp"
#include "figure.hpp"
#include "menu/menu_plugin.hpp"
#include "menu/profile_view.hpp"
#include "ui/pad/pad_nav.hpp"
#include "ui/ui_plugin.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/input/mouse.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/ui/node.hpp"
#include "veldra-engine/window/window.hpp"

namespace {

using namespace halvoria;

constexpr int runs = 301;
/// The interface's budget for a frame that lays out and paints a screen of a hundred rows anew.
constexpr double screen_budget_ms = 4.0;

/// The whole board of a weekly tower, a hundred rows, scrolled by the wheel in every frame.
void scroll_full_board() {
    const veldra::ScopedEnv dev_boards("HALVORIA_DEV_BOARDS", "1");
    veldra::App app;
    app.init_state(Phase::Title).add_plugin<UiPlugin>().add_plugin<menu::MenuPlugin>();
    app.init_resource<profile::Profile, RaceChoice, Settings, race::Racers, Streamer, course::PendingCourse,
                      course::WantedCourse, combat::AbilityList, combat::Spells, PadNav, halvoria::online::Online>();
    veldra::World& world = app.world();
    world.edit_resource<veldra::Window>().size = {1920, 1040};
    world.edit_resource<veldra::Window>().cursor_position = veldra::Vec2(960, 700);
    world.insert_resource(menu::MenuPicker(menu::MenuPicker::Profile));
    world.insert_resource(menu::profile::ProfileView{.tab = menu::profile::boards_tab, .board = 5, .full = true});
    world.spawn(veldra::Camera::overlay());
    world.flush();
    app.update(4);

    std::size_t rows = 0;
    for (auto [list] : world.query<veldra::Entity, veldra::With<menu::RankList>>())
        rows += world.get<veldra::Children>(list) ? world.get<veldra::Children>(list)->size() : 0;
    bench::at_least("rows of the whole board", static_cast<double>(rows), 100.0, "");

    int step = 0;
    const double frame = bench::median_seconds(runs, [&] {
        // Down for a while, then back up, so that the list never rests at one of its ends.
        const float lines = (step++ / 40) % 2 == 0 ? -1.0f : 1.0f;
        world.send(veldra::MouseWheel{{0.0f, lines}});
        app.update();
    });
    bench::at_most("a frame that scrolls the board of 100 rows, drawing aside", frame * 1e3, screen_budget_ms, "ms");
}

const bench::Subject subject{"boards", scroll_full_board};

} // namespace
