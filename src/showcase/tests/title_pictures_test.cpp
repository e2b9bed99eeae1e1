/*
 * Counts the images that stay alive when the title gives way to a race, and checks when the
 * title's pictures may be loaded again. The fixture hands the only handle of each image to a
 * resource, so the size of the image store shows which resources still hold one. The last test
 * needs no images: it watches whether a system guarded by title_pictures_wanted runs.
 */
#include "base/pause_menu.hpp"
#include "base/phase.hpp"
#include "showcase/picture_systems.hpp"
#include "veldra-engine/assets/assets.hpp"

#include <gtest/gtest.h>

namespace halvoria {
namespace {

/// The title with all its pictures, as it stands when a race starts.
struct TitleWithPictures {
    // Fills each resource that let_title_pictures_go touches. That makes nine images: two of the
    // menu, three of the week, the loading art, the cover, the poster and the capture target. With
    // a failed cover there are eight.
    explicit TitleWithPictures(bool cover_failed) {
        app.init_state(Phase::Title).add_plugin<AssetPlugin<Image>>();
        app.add(OnEnter(Phase::Countdown), group(let_title_pictures_go));
        auto& images = world.edit_resource<Assets<Image>>();
        const auto picture = [&] { return images.add(Image::filled(8, 8, Color::white)); };
        MenuArt art;
        art.started = true;
        art.pictures.insert_or_assign("fennhalde", picture());
        art.pictures.insert_or_assign("closing", picture());
        world.insert_resource(std::move(art));
        world.insert_resource(WeekArt{.slots = {picture(), picture(), picture()}, .started = true});
        world.insert_resource(loading::LoadingArtImage{picture()});
        TitleCoverState cover{.failed = cover_failed};
        if (!cover_failed) cover.own = picture();
        world.insert_resource(std::move(cover));
        TitleClips clips;
        clips.poster = picture();
        clips.capture_target = images.add(Image::render_target(8, 8));
        // The capture target is let go only when filming is done, so the count of one depends on
        // this flag.
        clips.done = true;
        world.insert_resource(std::move(clips));
        app.update();
    }

    // Does more than count: it starts the race first, and gives the phase change and the dropping
    // of unheld images two updates. Call it before checking the resources.
    std::size_t images_held() {
        world.edit_resource<NextState<Phase>>().set(Phase::Countdown);
        app.update(2);
        return world.resource<Assets<Image>>().size();
    }

    // Must stay declared before world, which is initialised from it.
    App app;
    World& world = app.world();
};

TEST(TitlePictures, TheRaceHoldsOnlyTheClipPosterAndTheLoadersStartAnew) {
    TitleWithPictures title(false);
    EXPECT_EQ(title.images_held(), 1u) << "the poster of the clips, which the title decodes its frames into";
    EXPECT_EQ(title.world.resource<TitleClips>().poster.id(), title.world.resource<Assets<Image>>().ids().front());
    EXPECT_FALSE(title.world.resource<MenuArt>().started);
    EXPECT_FALSE(title.world.resource<WeekArt>().started);
    EXPECT_FALSE(title.world.find_resource<loading::LoadingArtImage>());
    EXPECT_FALSE(title.world.resource<TitleCoverState>().failed);
}

TEST(TitlePictures, WhereTheCoverCouldNotBeHadTheLoadingArtStaysToStandIn) {
    TitleWithPictures title(true);
    // The poster and the loading art remain of the eight.
    EXPECT_EQ(title.images_held(), 2u);
    EXPECT_TRUE(title.world.find_resource<loading::LoadingArtImage>());
    EXPECT_TRUE(title.world.resource<TitleCoverState>().failed) << "it is not tried again";
}

TEST(TitlePictures, AreMadeAgainWhereverTheMenuIsAStepAwayAndNotInARaceThatGoesOn) {
    App app;
    World& world = app.world();
    app.init_state(Phase::Title);
    bool loading = false;
    app.add(Update, group([&] { loading = true; }).run_if(title_pictures_wanted()));
    const struct {
        Phase phase;
        bool paused;
        bool wanted;
    } cases[] = {{Phase::Title, false, true},  {Phase::Countdown, false, false}, {Phase::Racing, false, false},
                 {Phase::Racing, true, true},  {Phase::Countdown, true, true},   {Phase::Results, false, true},
                 {Phase::Editor, false, true}, {Phase::Loading, false, false}};
    // The first update carries out the phase change and may still run the guarded system under the
    // old phase. The flag is therefore reset after it, and only the second update counts.
    for (const auto& [phase, paused, wanted] : cases) {
        world.edit_resource<NextState<Phase>>().set(phase);
        world.insert_resource(race::PauseMenu{.open = paused});
        app.update();
        loading = false;
        app.update();
        EXPECT_EQ(loading, wanted) << static_cast<int>(phase) << (paused ? " paused" : "");
    }
}

} // namespace
} // namespace halvoria
