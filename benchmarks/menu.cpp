#include "base/menu_state.hpp"
#include "base/phase.hpp"
#include "base/profile.hpp"
#include "base/race_choice.hpp"
#include "base/racer.hpp"
#include "base/settings.hpp"
#include "base/spells.hpp"
#include "base/streamer.hpp"
#include "base/title_clips.hpp"
#include "combat/ability.hpp"
#include "course/wanted_course.hpp"
#include "figure.hpp"
#include "menu/menu_plugin.hpp"
#include "showcase/clip_frames.hpp"
#include "showcase/showcase_plugin.hpp"
#include "ui/pad/pad_nav.hpp"
#include "ui/ui_plugin.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-engine/ui/style.hpp"
#include "veldra-engine/window/window.hpp"

#include <fmt/format.h>

namespace {

using namespace halvoria;

constexpr int runs = 301;
/// The frames that the game draws in a second; the scene picture's clip moves on every fourth of them.
constexpr double frames_per_second = 60.0;
/// Frames of a filmed clip: 9 seconds at 15 a second.
constexpr std::size_t clip_length = 136;

/// A clip whose frames differ, as a filmed one does, so that each shown frame is decoded anew.
std::vector<veldra::Bytes> filmed_clip() {
    std::vector<veldra::Bytes> frames;
    veldra::Bytes pixels(std::size_t{clip_frame_size.x} * clip_frame_size.y * 4);
    for (std::size_t frame = 0; frame < clip_length; ++frame) {
        for (std::size_t at = 0; at < pixels.size(); at += 4) {
            const std::size_t pixel = at / 4;
            pixels[at] = static_cast<std::uint8_t>(pixel % clip_frame_size.x + frame);
            pixels[at + 1] = static_cast<std::uint8_t>(pixel / clip_frame_size.x * 3);
            pixels[at + 2] = static_cast<std::uint8_t>(pixel * 7 + frame * 5);
            pixels[at + 3] = 255;
        }
        frames.push_back(*encode_jpeg(pixels, clip_frame_size.x, clip_frame_size.y));
    }
    return frames;
}

/// The three clips as the cache gives them, with the poster that the scene picture plays them in.
TitleClips filmed_clips(veldra::World& world) {
    auto& images = world.edit_resource<veldra::Assets<veldra::Image>>();
    TitleClips clips;
    clips.poster = images.add(veldra::Image::filled(clip_frame_size.x, clip_frame_size.y, veldra::Color::black));
    clips.capture_target = images.add(veldra::Image::render_target(default_capture_size.x, default_capture_size.y));
    clips.slots.fill(filmed_clip());
    clips.cache_consulted = clips.done = true;
    return clips;
}

/// The mean main-thread time of a frame of the title menu on a page that nothing changes, its scene picture playing
/// the chosen mode's clip, and whether such frames spawn anything.
void idle_page(menu::MenuScreen page, const char* what) {
    veldra::App app(veldra::RunMode{.fixed_step = 1.0 / frames_per_second});
    app.init_state(Phase::Title).add_plugin<UiPlugin>().add_plugin<ShowcasePlugin>().add_plugin<menu::MenuPlugin>();
    app.init_resource<profile::Profile, RaceChoice, Settings, race::Racers, Streamer, course::PendingCourse,
                      course::WantedCourse, combat::AbilityList, combat::Spells, PadNav>();
    veldra::World& world = app.world();
    world.edit_resource<veldra::Window>().size = {1920, 1040};
    world.insert_resource(filmed_clips(world));
    world.insert_resource(page);
    world.edit_resource<RaceChoice>().mode = Mode::Solo;
    world.spawn(veldra::Camera::overlay());
    world.flush();
    app.update(3);
    bench::at_least(fmt::format("interface nodes of the {}", what),
                    static_cast<double>(world.query<veldra::Entity, veldra::With<veldra::Style>>().count()), 100.0, "");

    const std::size_t entities = world.query<veldra::Entity>().count();
    const double frame = bench::mean_seconds(runs, [&] { app.update(); });
    bench::at_most(fmt::format("an idle frame of the {} on average, drawing aside", what), frame * 1e3, 0.5, "ms");
    bench::at_most("entities that its idle frames spawn",
                   static_cast<double>(world.query<veldra::Entity>().count() - entities), 0.0, "");
}

void measure() {
    idle_page(menu::MenuScreen::Modes, "mode page");
    idle_page(menu::MenuScreen::Setup, "setup page");
}

const bench::Subject subject{"menu", measure};

} // namespace
