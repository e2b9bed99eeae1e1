/*
 * Renders whole menu pages and judges some of the pictures by how much gold they show, the colour
 * of the button that leads onwards. The fixture builds the menu on a fresh saves folder at the
 * window size under test, and pages are reached by writing page, picker and mode into the world
 * instead of clicking through. World state carries over from shot to shot within a test, so each
 * shot sets all three anew.
 */
#include "base/i18n.hpp"
#include "course/level_file.hpp"
#include "menu/tests/menu_app.hpp"
#include "shell/tests/language_scope.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/testing/photo_studio.hpp"

namespace halvoria::menu {
namespace {

/// Counts the pixels of a picture that are near a colour.
std::size_t pixels_like(const Image& picture, Color colour) {
    std::size_t count = 0;
    // Only every second pixel of every second row is looked at, a quarter of the picture, so a
    // count of 500 stands for about 2000 pixels.
    for (std::uint32_t y = 0; y < picture.height; y += 2) {
        for (std::uint32_t x = 0; x < picture.width; x += 2) {
            if (colour_near(picture.pixel(x, y), colour, 6)) ++count;
        }
    }
    return count;
}

class MenuPicture : public PhotoStudio, public testing::WithParamInterface<UVec2> {
protected:
    // The studio and the menu's window get the same size, so that the layout fills the picture
    // exactly.
    MenuPicture() : PhotoStudio(GetParam()) {
        add_menu(app, GetParam());
        world.edit_resource<halvoria::profile::Profile>().refresh_tasks();
        world.spawn(Camera::overlay());
    }

    // Leaving out the picker closes one that an earlier shot left open. The two updates give the
    // page time to be built and laid out before the picture is taken.
    Image shoot_page(MenuScreen page, Mode mode, MenuPicker picker = {}) {
        world.insert_resource(page);
        world.insert_resource(picker);
        world.edit_resource<RaceChoice>().mode = mode;
        world.flush();
        app.update(2);
        return shoot();
    }

    // Returns nothing because ASSERT_TRUE leaves a function with a plain return, which only a void
    // one allows.
    void write_tracks() {
        const Path levels = saves.path() / "levels";
        ASSERT_TRUE(create_folders(levels));
        for (int index = 1; index <= 8; ++index) {
            course::LevelFile level{.name = index == 2 ? "Der lange Weg hinauf" : fmt::format("Turm {}", index)};
            // The index goes round the sites: tracks 1 to 4 take entries 1 to 4, track 5 takes
            // entry 0, and track 6 begins again at 1.
            level.site = course::all_sites[index % 5];
            level.pieces.resize(4);
            level.route.resize(10 + index);
            ASSERT_TRUE(replace_file(levels / fmt::format("t{}.toml", index), course::level_to_text(level)));
        }
    }

    // Members are ready before the constructor's body runs, so add_menu already finds the variable
    // set.
    const TempFolder saves;
    const ScopedEnv saves_here{"HALVORIA_SAVES", path_text(saves.path())};
};

TEST_P(MenuPicture, OnlyTheSetupPageHasAGoldStart) {
    for (const Language language : {Language::English, Language::German}) {
        const LanguageScope speaking(language);
        const Image modes = shoot_page(MenuScreen::Modes, Mode::Wettkampf);
        EXPECT_EQ(pixels_like(modes, palette::gold), 0u) << "nothing to start from the mode cards";
        const Image solo = shoot_page(MenuScreen::Setup, Mode::Solo);
        EXPECT_GT(pixels_like(solo, palette::gold), 500u) << "the Start button";
        // Nothing is counted in these pictures; the pages only have to be drawn in each language.
        shoot_page(MenuScreen::Setup, Mode::Wettkampf);
        shoot_page(MenuScreen::Setup, Mode::Endlos);
        shoot_page(MenuScreen::Setup, Mode::Wochenturm);
        shoot_page(MenuScreen::Own, Mode::Solo);
    }
    // Written after the loop, so that the own tracks page has been drawn without tracks before it
    // is drawn with them.
    write_tracks();
    // The key joins the mode with the name write_tracks gives the third track, so the page shot
    // next has a best time to show.
    world.edit_resource<halvoria::profile::Profile>().best_times["custom:Wettkampf:Turm 3"] = 83.5f;
    const LanguageScope speaking(Language::German);
    shoot_page(MenuScreen::Own, Mode::Wettkampf);
    shoot_page(MenuScreen::Own, Mode::Solo, MenuPicker::Community);
}

TEST_P(MenuPicture, TheLobbyAndItsBrowserShowEveryStandingOnline) {
    for (const Language language : {Language::English, Language::German}) {
        const LanguageScope speaking(language);
        for (const Lobby lobby : {Lobby::Offline, Lobby::Alone, Lobby::Leader, Lobby::Member}) {
            // For Offline go_online returns without touching the world, so the previous standing
            // has to be removed first. Otherwise the German round would begin with the Member left
            // by the English one.
            world.remove_resource<online::Online>();
            go_online(world, lobby);
            shoot_page(MenuScreen::Setup, Mode::Wettkampf);
            const Image browser = shoot_page(MenuScreen::Setup, Mode::Wettkampf, MenuPicker::Lobbies);
            // Online the browser offers one gold button: the search when nothing is listed, else the join.
            if (lobby == Lobby::Offline)
                EXPECT_EQ(pixels_like(browser, palette::gold), 0u) << "offline nothing is offered but signing in";
            else
                EXPECT_GT(pixels_like(browser, palette::gold), 500u) << "search or join";
        }
    }
}

// The size becomes the end of the test's name, such as 1280x720, made of letters and digits
// because test names take no other signs but the underscore.
INSTANTIATE_TEST_SUITE_P(Windows, MenuPicture, testing::Values(UVec2(1280, 720), UVec2(1600, 900)),
                         [](const auto& size) { return fmt::format("{}x{}", size.param.x, size.param.y); });

} // namespace
} // namespace halvoria::menu
