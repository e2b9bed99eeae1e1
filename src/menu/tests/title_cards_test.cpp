/*
 * Renders the title menu at several window sizes and checks how the update card, the crash card,
 * toasts, covers and the version label share the screen. The fixture assembles the app from the
 * menu and its plugins; a test then changes resources or queues actions, runs frames, and reads
 * back texts, card order, rectangles or pixels. What is read belongs to the last frame that ran,
 * so each change needs a frame before it is judged. The suites at the end supply the window sizes.
 */
#include "base/build_info.hpp"
#include "base/i18n.hpp"
#include "base/online.hpp"
#include "crashreport/crash_card.hpp"
#include "menu/tests/menu_app.hpp"
#include "online/friends/friends_state.hpp"
#include "online/friends/toasts.hpp"
#include "shell/tests/language_scope.hpp"
#include "showcase/menu_art.hpp"
#include "showcase/picture_marks.hpp"
#include "showcase/showcase_plugin.hpp"
#include "ui/pad/pad_plugin.hpp"
#include "ui/top_cards.hpp"
#include "update/patch_notes.hpp"
#include "update/update.hpp"
#include "update/update_card.hpp"
#include "veldra-base/files.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-base/text.hpp"
#include "veldra-engine/input/gamepad.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/testing/photo_studio.hpp"

#include <gmock/gmock.h>

#include <optional>

// The title screen with the cards above the menu, the update's and the crash report's, the toasts and the cover
// pictures, as the game puts them together.
namespace halvoria::menu {
namespace {

using testing::Contains;
using testing::Not;

/// A picture that no part of the menu paints by itself.
constexpr Color cover_colour = Color::srgb(0.9f, 0.15f, 0.1f);

// The window size is the test parameter. The members at the end are initialised after the
// PhotoStudio base but before the constructor body, so the environment and the folder are ready
// when the plugins are added.
class TitleScreen : public PhotoStudio, public testing::WithParamInterface<UVec2> {
protected:
    explicit TitleScreen(bool crashed = false) : PhotoStudio(GetParam()) {
        // The report has to be on disk before the plugin that gets its path is added below.
        // Without `crashed` nothing is written to that path.
        if (crashed) folder.write("crash-report.txt", "panic: a test\n");
        add_menu(app, GetParam());
        // Marks the news of this build as read, so that the news window does not open over the
        // title. The roll-back test sets it to 0 to get that window.
        world.edit_resource<Settings>().news_read = build_stamp;
        app.add_plugin<update::UpdatePlugin>()
            .add_plugin(crashreport::CrashReportPlugin{.report = folder / "crash-report.txt"})
            .add_plugin<ShowcasePlugin>();
        world.spawn(Camera::overlay());
    }

    /// Runs one frame with these actions taken in it, and gives its picture.
    Image act(std::initializer_list<Action> actions = {}) {
        // The actions are queued before the frame runs, so the picture shows what that same frame
        // made of them. An empty list just runs a frame.
        for (const Action& action : actions)
            world.edit_resource<UiActions>().push(action);
        return shoot();
    }

    /// Gives every cover of the screen the same picture, as the game gives each its own.
    void paint_covers() {
        auto& art = world.edit_resource<MenuArt>();
        const Handle<Image> picture = add(Image::filled(64, 32, cover_colour));
        // One handle serves all the names, and a picture already stored under a name is replaced.
        for (const char* name : {"wettkampf", "solo", "endlos", "closing", "fennhalde", "kristallsee", "sulfuron",
                                 "dirazud", "kueste", "himmelsleiter"})
            art.pictures.insert_or_assign(name, picture);
    }

    std::vector<std::string> texts() {
        std::vector<std::string> shown;
        for (const ShownText& text : shown_texts(world))
            shown.push_back(text.value);
        return shown;
    }

    /// The cards in the column, from the top or the left.
    std::vector<std::string> cards() {
        std::vector<std::string> order;
        // Taking the front entity requires that the column exists, so call this only after frames
        // have built the menu.
        const Entity column = world.query<Entity, With<TopCards>>().entities().front();
        const Children* children = world.get<Children>(column);
        // A column without a Children component counts as empty and gives an empty list.
        for (const Entity card : children ? *children : Children{}) {
            if (world.get<update::UpdateCard>(card)) order.push_back("update");
            if (world.get<crashreport::CrashCard>(card)) order.push_back("crash");
        }
        return order;
    }

    // Members are built in the order of their declaration: the folder must stand before its path
    // goes into the variable below, and it is destroyed after the variable's guard.
    const TempFolder saves;
    const ScopedEnv saves_here{"HALVORIA_SAVES", path_text(saves.path())};
    const ScopedEnv no_sample{"HALVORIA_DEV_CRASH", std::nullopt};
    TempFolder folder;
};

// Judges the picture of the very frame that took the action, so a page that fills its covers or
// drops the old bar one frame late fails.
TEST_P(TitleScreen, APageBuiltByAnActionShowsItsCoversAndNoCardOfTheOldPageInThatFrame) {
    const LanguageScope speaking(Language::English);
    paint_covers();
    app.update(3);
    // Samples one pixel per visible cover, at half its width and a quarter of its height: a cover
    // 100 px high that starts at y 40 is read at y 65. The test colour has 0.9 red against 0.15
    // green, far more than the margin of 0.2 asked for.
    const auto covers_shown = [&](const Image& shot) {
        std::size_t covers = 0;
        for (auto [cover, node] : world.query<const CoverArt, const ComputedNode>()) {
            // Hidden covers have no pixels to judge and must not count towards the totals below.
            if (!node.visible) continue;
            ++covers;
            const Rect area = node.rect();
            const Color seen = shot.pixel(static_cast<std::uint32_t>(area.center().x),
                                          static_cast<std::uint32_t>(area.min.y + area.height() / 4.0f));
            EXPECT_GT(seen.r, seen.g + 0.2f) << "the cover \"" << cover.name << "\" is empty";
        }
        return covers;
    };
    EXPECT_EQ(covers_shown(act()), 6u);
    EXPECT_THAT(texts(), Contains("NEW IN THIS UPDATE"));

    for (const Mode mode : {Mode::Endlos, Mode::Wettkampf, Mode::Wochenturm}) {
        SCOPED_TRACE(enum_name(mode));
        const Image opened = act({Action(Action::OpenMode, mode)});
        EXPECT_EQ(world.resource<MenuScreen>(), MenuScreen::Setup);
        // The number depends on the mode: the two tower modes show a single wide card, Wettkampf
        // one card for each race site.
        EXPECT_GE(covers_shown(opened), 1u);
        EXPECT_THAT(texts(), Not(Contains("NEW IN THIS UPDATE"))) << "the bar belongs to the mode page";
        const Image back = act({Action::MenuBack});
        EXPECT_EQ(covers_shown(back), 6u);
        EXPECT_THAT(texts(), Contains("NEW IN THIS UPDATE"));
    }
    act({Action::OpenOwn});
    EXPECT_THAT(texts(), Not(Contains("NEW IN THIS UPDATE")));
}

// A roll-back card and unread news compete for the player here. The news window has to hold back
// until the card is gone.
TEST_P(TitleScreen, AfterARollBackTheNewsWaitUntilItsCardIsPutAway) {
    const LanguageScope speaking(Language::English);
    world.edit_resource<Settings>().news_read = 0;
    world.insert_resource(update::UpdateHandover{.kind = update::UpdateHandover::Kind::CameBack, .version = "1.0.1"});
    world.insert_resource(MenuScreen::Modes);
    app.update(3);
    act();
    EXPECT_EQ(world.resource<MenuPicker>(), MenuPicker::None) << "one thing at a time";
    EXPECT_THAT(texts(), Contains("UPDATE ROLLED BACK"));

    // The first frame takes the action, the second gives the news window time to open after the
    // card has left.
    act({Action::UpdateLater});
    act();
    EXPECT_EQ(world.resource<MenuPicker>(), MenuPicker::News) << "the news of a fresh profile come next";
    EXPECT_THAT(texts(), Not(Contains("UPDATE ROLLED BACK")));
}

/// A notice stands in the top bar's free stretch: neither the bar's buttons nor the page below it are covered.
TEST_P(TitleScreen, ANoticeCoversNoTextOfTheTitle) {
    // The fixture does not add the toast systems, so the test wires them in itself, before the
    // first update so that the startup system still gets its turn.
    app.init_resource<friends::FriendsOpen>();
    app.add(Startup, friends::spawn_toasts);
    app.add(Update, group(friends::show_toasts, friends::place_toasts));
    for (const Language language : {Language::English, Language::German}) {
        const LanguageScope speaking(language);
        for (const bool setup : {false, true}) {
            SCOPED_TRACE(setup ? "setup page" : "mode page");
            world.insert_resource(setup ? MenuScreen::Setup : MenuScreen::Modes);
            // Each combination gets a new Online, so no notice of an earlier language or page is
            // left in it.
            online::Online online;
            const std::string notice = translate("recover-memory");
            online.notify(notice);
            world.insert_resource(std::move(online));
            app.update(2);
            act();
            const std::vector<ShownText> shown = shown_texts(world);
            const auto toast = std::ranges::find(shown, notice, &ShownText::value);
            // Has to be an assertion that stops the test, since the iterator is dereferenced
            // below.
            ASSERT_NE(toast, shown.end());
            for (const ShownText& text : shown) {
                // The notice is itself among the shown texts and would overlap itself.
                if (text.value == notice) continue;
                EXPECT_TRUE(toast->rect.intersection(text.rect).empty()) << "the notice covers \"" << text.value << '"';
            }
        }
    }
}

/// The version in the corner lies on none of the menu's cards and on no text, however small the window: where the
/// cards come down to its line, it stands beside them.
TEST_P(TitleScreen, TheVersionLiesOnNoCard) {
    const LanguageScope english(Language::English);
    // The quests of the day and of the week, as every start picks them.
    world.edit_resource<halvoria::profile::Profile>().refresh_tasks();
    world.insert_resource(MenuScreen::Modes);
    app.update(2);
    act();
    std::vector<Rect> tags;
    // The tag is kept in two units: `rect()` is compared with other nodes and the window size,
    // `logical_rect()` with the rectangles of the shown texts.
    std::optional<Rect> tag_in_logical_pixels;
    for (auto [node] : world.query<const ComputedNode, With<update::VersionTag>>()) {
        if (!node.visible) continue;
        tags.push_back(node.rect());
        tag_in_logical_pixels = node.logical_rect();
    }
    // Also guards the uses of `tags[0]` and of the optional below, which are filled together.
    ASSERT_EQ(tags.size(), 1u);
    std::size_t cards = 0;
    for (auto [style, node] : world.query<const Style, const ComputedNode>()) {
        // Cards are recognised by their look: a visible node with a top border wider than zero in
        // a colour that is not fully transparent.
        if (!node.visible || style.border.top.value <= 0.0f || style.border_color.a == 0.0f) continue;
        ++cards;
        EXPECT_TRUE(tags[0].intersection(node.rect()).empty())
            << "a card from " << node.rect().min.y << " to " << node.rect().max.y << " px";
    }
    // Keeps the loop from passing for want of cards: at least seven must have been compared.
    EXPECT_GT(cards, 6u);
    const Vec2 window(world.resource<Window>().size);
    EXPECT_TRUE(tags[0].min.x >= 0 && tags[0].max.x <= window.x && tags[0].max.y <= window.y);
    for (const ShownText& text : shown_texts(world)) {
        if (text.value == version_label()) continue;
        EXPECT_TRUE(tag_in_logical_pixels->intersection(text.rect).empty())
            << "the version covers \"" << text.value << '"';
    }

    // A page without those cards has the version in its corner again.
    act({Action(Action::OpenMode, Mode::Endlos)});
    act();
    for (auto [style] : world.query<const Style, With<update::VersionTag>>())
        EXPECT_EQ(style.right, Length(14));
}

/// The news line stands over the page, yet a gamepad's A goes on with the mode that the hint at the bottom names.
TEST_P(TitleScreen, APadsAGoesOnWithTheModeThatTheHintNames) {
    const LanguageScope english(Language::English);
    app.add_plugin<PadPlugin>();
    world.insert_resource(MenuScreen::Modes);
    world.edit_resource<RaceChoice>().mode = Mode::Endlos;
    // The entity stands for the device. The connection and the button press must name the same
    // one, and the connection gets its frames before the press is sent.
    const Entity pad = world.spawn();
    world.send(GamepadInput{.gamepad = pad, .change = GamepadInput::Connected{.name = "pad"}});
    app.update(3);
    act();
    EXPECT_THAT(texts(), Contains("NEW IN THIS UPDATE"));
    EXPECT_THAT(texts(), Contains("continue with Endless"));

    world.send(GamepadInput{.gamepad = pad, .change = GamepadInput::Button{GamepadButton::South, true}});
    act();
    // The news bar is on screen during the press, so an open news window would mean that it had
    // taken the button instead of the hint's action.
    EXPECT_EQ(world.resource<MenuPicker>(), MenuPicker::None) << "no news window";
    EXPECT_EQ(world.resource<MenuScreen>(), MenuScreen::Setup);
    EXPECT_EQ(world.resource<RaceChoice>().mode, Mode::Endlos);
}

// The flag goes through the constructor because the report must exist before the plugins are
// added. A class of its own also gives these tests their own window sizes.
class TitleAfterACrash : public TitleScreen {
protected:
    TitleAfterACrash() : TitleScreen(true) {}
};

TEST_P(TitleAfterACrash, TheCrashCardAndTheNewsBarKeepTheirOrderAndLeaveTheMenuFree) {
    const LanguageScope english(Language::English);
    world.insert_resource(MenuScreen::Modes);
    // The news window first, so that the crash card is built before the news bar, which comes once it is closed.
    world.insert_resource(MenuPicker{MenuPicker::News});
    app.update(2);
    // While the news window is open the update card is missing, so the crash card is the first
    // child of the column.
    EXPECT_THAT(cards(), testing::ElementsAre("crash"));
    act({Action::NewsFold});
    app.update(2);
    // The update card was built later yet stands first, so the order does not follow from the
    // order of building.
    EXPECT_THAT(cards(), testing::ElementsAre("update", "crash")) << "the same order on every start";

    for (const Language language : {Language::English, Language::German}) {
        const LanguageScope speaking(language);
        SCOPED_TRACE(language_tag(language));
        app.update(2);
        act();
        EXPECT_THAT(cards(), testing::ElementsAre("update", "crash"));
        std::vector<Rect> areas;
        for (auto [node] : world.query<const ComputedNode, With<update::UpdateCard>>())
            areas.push_back(node.logical_rect());
        for (auto [node] : world.query<const ComputedNode, With<crashreport::CrashCard>>())
            areas.push_back(node.logical_rect());
        // One card of each kind is needed before the two areas are compared with each other.
        ASSERT_EQ(areas.size(), 2u);
        EXPECT_TRUE(areas[0].intersection(areas[1]).empty());
        std::size_t judged = 0;
        for (const ShownText& text : shown_texts(world)) {
            // Only the play button's text, shown in capitals, and the heading over the modes are
            // judged. Both are looked up in the current language.
            if (text.value != to_upper(translate("menu-play")) && text.value != translate("menu-choose-mode")) continue;
            ++judged;
            for (const Rect& card : areas)
                EXPECT_TRUE(card.intersection(text.rect).empty()) << '"' << text.value << "\" lies under a card";
        }
        // Proves that both texts were found; otherwise the checks above could pass without
        // comparing anything.
        EXPECT_EQ(judged, 2u);
    }
}

// The name generator turns a size into a suffix such as 1024x576, since test names may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Windows, TitleScreen, testing::Values(UVec2(1024, 576), UVec2(1280, 720), UVec2(1600, 900)),
                         [](const auto& size) { return fmt::format("{}x{}", size.param.x, size.param.y); });
INSTANTIATE_TEST_SUITE_P(Windows, TitleAfterACrash, testing::Values(UVec2(1280, 720), UVec2(2560, 1440)),
                         [](const auto& size) { return fmt::format("{}x{}", size.param.x, size.param.y); });

} // namespace
} // namespace halvoria::menu
