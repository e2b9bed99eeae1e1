/*
 * Checks how the menu's named pictures, the title cover and the week cards share image handles.
 * The fixture test runs the three loading systems in a chain against an installation on disk until
 * they have settled, then compares handles and counts the images. The other test runs
 * load_menu_art alone for one update, with a TitleCoverState written by hand, to see when a name
 * that waits for the cover gets its picture.
 */
#include "base/phase.hpp"
#include "showcase/picture_systems.hpp"
#include "showcase/week_cards.hpp"
#include "standin/testing/installation.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/models/install.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace halvoria {
namespace {

/// The menu's pictures on the stand-in, whose web host is not there: every name falls back to its texture.
class StandinMenuArt : public testing::Test {
protected:
    // Member initialisers run before this body, so started_in_ already holds the old working
    // directory when it is changed. The directory belongs to the whole process, so the destructor
    // has to put it back for later tests.
    StandinMenuArt() { std::filesystem::current_path(standin::testing::installation_dir() / "home"); }
    ~StandinMenuArt() override { std::filesystem::current_path(started_in_); }

    ScopedEnv no_repair{"VELDRA_REPAIR", "0"};

private:
    Path started_in_ = std::filesystem::current_path();
};

TEST_F(StandinMenuArt, NamesOfOneTextureShareOnePictureWithTheTitleCoverAndTheWeekCardsTakeTheSitesOwn) {
    App app;
    World& world = app.world();
    app.init_state(Phase::Loading).add_plugin<AssetPlugin<Image>>().add_plugin<render::OpenInstallPlugin>();
    app.init_resource<MenuArt, WeekArt, TitleCoverState>();
    app.add(Update, chain(load_title_cover, load_menu_art, load_week_art));
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Done means that the week cards have started and no name still waits for the cover. Until
    // then the loop updates and sleeps 5 ms to leave other threads time; the 60 s limit turns a
    // hang into a failed check.
    const auto waits = [&] {
        return !world.resource<WeekArt>().started || !world.resource<MenuArt>().awaiting_cover.empty();
    };
    while (waits() && std::chrono::steady_clock::now() < limit) {
        app.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(world.resource<WeekArt>().started);

    const MenuArt& art = world.resource<MenuArt>();
    // Stops the test before the at() calls below, which would throw for a name without a picture.
    ASSERT_EQ(art.pictures.size(), menu_pictures.size());
    std::vector<std::uint32_t> textures;
    for (const MenuPicture& one : menu_pictures) {
        if (std::ranges::count(textures, one.fallback_texture) == 0) textures.push_back(one.fallback_texture);
        for (const MenuPicture& other : menu_pictures) {
            // Compares every pair, in both directions: two names hold the same handle exactly when
            // their fallback textures are equal. A duplicate load and a wrongly shared picture
            // would both fail.
            EXPECT_EQ(art.pictures.at(std::string(one.name)) == art.pictures.at(std::string(other.name)),
                      one.fallback_texture == other.fallback_texture)
                << one.name << " and " << other.name;
        }
    }
    EXPECT_EQ(art.pictures.at("closing"), world.resource<TitleCoverState>().own) << "the cover's own picture";
    const auto& images = world.resource<Assets<Image>>();
    // Counting all images catches a second copy that no handle in the checked maps points to.
    EXPECT_EQ(images.size(), textures.size())
        << "one picture for each texture, the cover's included, and none of the week cards' own";
    for (const Handle<Image>& slot : world.resource<WeekArt>().slots) {
        ASSERT_TRUE(slot);
        EXPECT_TRUE(std::ranges::any_of(art.pictures, [&](const auto& named) { return named.second == slot; }));
    }
}

// The cover can end in four ways, and only one gives the card a picture. When other art stands in
// for the cover, or the cover fails, the name leaves the waiting list without one.
TEST(MenuArt, ACardOfTheCoversTextureShowsItOnlyOnceTheCoverHoldsThatTexture) {
    enum class Cover { Loading, Texture, LoadingArtStandsIn, Failed };
    const struct {
        Cover cover;
        bool shown;
        bool still_waits;
    } cases[] = {{Cover::Loading, false, true},
                 {Cover::Texture, true, false},
                 {Cover::LoadingArtStandsIn, false, false},
                 {Cover::Failed, false, false}};
    for (const auto& [cover, shown, still_waits] : cases) {
        App app;
        World& world = app.world();
        app.add_plugin<AssetPlugin<Image>>();
        app.add(Update, group(load_menu_art));
        // Begins in the middle of loading: marked as started, with "closing" the only name left to
        // settle.
        MenuArt art;
        art.started = true;
        art.awaiting_cover = {"closing"};
        world.insert_resource(std::move(art));
        TitleCoverState state{.failed = cover == Cover::Failed};
        // Both cases have a picture in own; only stands_in tells them apart, so a non-empty handle
        // alone must not be enough to show the card.
        if (cover == Cover::Texture || cover == Cover::LoadingArtStandsIn)
            state.own = world.edit_resource<Assets<Image>>().add(Image::filled(8, 8, Color::white));
        state.stands_in = cover == Cover::LoadingArtStandsIn;
        // Copied before state is moved into the world, for the comparison below.
        const Handle<Image> own = state.own;
        world.insert_resource(std::move(state));
        app.update();

        const MenuArt& after = world.resource<MenuArt>();
        const Handle<Image>* picture = find_value(after.pictures, "closing");
        EXPECT_EQ(picture != nullptr, shown) << int(cover);
        if (picture) {
            EXPECT_EQ(*picture, own);
        }
        EXPECT_EQ(!after.awaiting_cover.empty(), still_waits) << int(cover);
    }
}

} // namespace
} // namespace halvoria
