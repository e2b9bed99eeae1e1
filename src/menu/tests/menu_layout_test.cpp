#include "base/i18n.hpp"
#include "combat/ability_file.hpp"
#include "course/level_file.hpp"
#include "menu/tests/menu_app.hpp"
#include "shell/tests/language_scope.hpp"

#include "veldra-base/files.hpp"
#include "veldra-base/testing/scoped_env.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-engine/ui/text_block.hpp"
#include "veldra-engine/ui/typefaces.hpp"

#include <gmock/gmock.h>

#include <regex>

namespace halvoria::menu {
namespace {

struct Scene {
    const char* name;
    MenuScreen page;
    Mode mode;
    bool with_tracks = false;
    MenuPicker picker{};
    Lobby lobby = Lobby::Offline;
};

constexpr Scene scenes[] = {
    {"modes", MenuScreen::Modes, Mode::Wettkampf},
    {"competitive", MenuScreen::Setup, Mode::Wettkampf},
    {"solo", MenuScreen::Setup, Mode::Solo},
    {"endless", MenuScreen::Setup, Mode::Endlos},
    {"tower", MenuScreen::Setup, Mode::Wochenturm},
    {"own", MenuScreen::Own, Mode::Solo},
    {"own tracks", MenuScreen::Own, Mode::Wettkampf, true},
    {"heroes", MenuScreen::Setup, Mode::Solo, false, MenuPicker::Hero},
    {"community", MenuScreen::Own, Mode::Solo, false, MenuPicker::Community},
    {"badges", MenuScreen::Modes, Mode::Solo, false, MenuPicker::Badges},
    {"news", MenuScreen::Modes, Mode::Solo, false, MenuPicker::News},
    {"patch notes", MenuScreen::Modes, Mode::Solo, false, MenuPicker::PatchNotes},
    {"profile", MenuScreen::Modes, Mode::Solo, false, MenuPicker::Profile},
    {"lobby alone", MenuScreen::Setup, Mode::Wettkampf, false, {}, Lobby::Alone},
    // Its chat and its two buttons make the tallest lobby.
    {"lobby of one", MenuScreen::Setup, Mode::Wettkampf, false, {}, Lobby::OwnGroup},
    {"lobby leader", MenuScreen::Setup, Mode::Wettkampf, false, {}, Lobby::Leader},
    {"lobby member", MenuScreen::Setup, Mode::Solo, false, {}, Lobby::Member},
    {"lobbies offline", MenuScreen::Setup, Mode::Wettkampf, false, MenuPicker::Lobbies},
    {"lobbies empty", MenuScreen::Setup, Mode::Wettkampf, false, MenuPicker::Lobbies, Lobby::Alone},
    {"lobbies listed", MenuScreen::Setup, Mode::Wettkampf, false, MenuPicker::Lobbies, Lobby::Leader},
};

struct Screen {
    UVec2 size;
    Language language;
};

constexpr Screen screens[] = {
    // The interface shrinks no further than for this window, which is narrower than the page is made for.
    {{1024, 576}, Language::English}, {{1024, 576}, Language::German},  {{1280, 720}, Language::English},
    {{1280, 720}, Language::German},  {{1600, 900}, Language::English}, {{1600, 900}, Language::German},
};

/// A scrolling list hides what lies below its fold only until it is scrolled to, so it cuts nothing off.
bool is_clipping(const Style& style) {
    return style.overflow != Overflow::Visible && style.overflow != Overflow::Scroll;
}

/// Every fault of the screen that a player would see in its texts: a key instead of words, a text cut off by its
/// box or by the window, or two texts on top of each other.
std::vector<std::string> text_faults(World& world, UVec2 window, bool picker_open) {
    std::vector<std::string> faults;
    const std::regex raw_key("[a-z]+(-[a-z0-9]+)+");
    const Rect screen{{0, 0}, Vec2(window)};
    const std::vector<ShownText> texts = shown_texts(world);
    ui::TextShaper shaper(*world.find_resource<Typefaces>());
    const float scale = world.find_resource<UiScale>()->factor;
    for (const ShownText& text : texts) {
        if (std::regex_match(text.value, raw_key)) faults.push_back("raw key: " + text.value);
        const ComputedNode& node = *world.get<ComputedNode>(text.node);
        const Rect physical = Rect::from_center(node.center, node.size);
        const float inner = node.size.x - node.border.x - node.border.z;
        const ui::TextBlock block(shaper, *world.get<Text>(text.node), scale);
        if (block.narrowest() > inner + 1.0f) faults.push_back("wider than its box: " + text.value);
        // A key cap, chip or button is cut off with its text, though the letters themselves may still fit.
        Rect framed = physical;
        if (const ComputedNode* frame = world.get<ComputedNode>(world.get<ChildOf>(text.node)->parent);
            frame && frame->border != Vec4(0.0f))
            framed = framed.united(frame->rect());
        bool scrolls = false;
        for (Entity above : ancestors(world.query<const ChildOf>(), text.node)) {
            const Style* style = world.get<Style>(above);
            scrolls = scrolls || (style && style->overflow == Overflow::Scroll);
        }
        const Rect shown = framed.intersection(screen);
        // Boxes lie on whole pixels, so that one row of them lost is lost indeed.
        if (shown.width() < framed.width() - 0.5f || (!scrolls && shown.height() < framed.height() - 0.5f))
            faults.push_back("beyond the window: " + text.value);
        for (Entity above : ancestors(world.query<const ChildOf>(), text.node)) {
            const Style* style = world.get<Style>(above);
            const ComputedNode* box = world.get<ComputedNode>(above);
            if (!style || !box || !is_clipping(*style)) continue;
            const Rect clip = Rect::from_center(box->center, box->size).inflated(1.0f);
            if (!(clip.contains(physical.min) && clip.contains(physical.max)))
                faults.push_back("cut off by its card: " + text.value);
        }
    }
    // A picker lies over the page, whose texts it hides.
    if (picker_open) return faults;
    for (std::size_t a = 0; a < texts.size(); ++a) {
        for (std::size_t b = a + 1; b < texts.size(); ++b) {
            const Rect overlap = texts[a].rect.intersection(texts[b].rect);
            if (overlap.width() > 1.0f && overlap.height() > 1.0f)
                faults.push_back("overlap: " + texts[a].value + " / " + texts[b].value);
        }
    }
    return faults;
}

/// Seven tracks, so that the pager shows, one of them with a long name.
void write_own_tracks(const Path& saves) {
    const Path levels = saves / "levels";
    ASSERT_TRUE(create_folders(levels));
    for (int index = 1; index <= 7; ++index) {
        course::LevelFile level{.name = index == 1 ? "Der lange Weg hinauf" : fmt::format("Turm {}", index)};
        level.pieces.resize(4);
        level.route.resize(12);
        ASSERT_TRUE(replace_file(levels / fmt::format("t{}.toml", index), course::level_to_text(level)));
    }
}

/// The game's abilities, with long names of several words chosen: a Kick, Heroic Leap, Leap of Faith and Grappling
/// Hook.
void choose_long_names(World& world) {
    combat::AbilityList abilities{combat::load_ability_file()};
    const std::array<std::pair<std::uint32_t, const char*>, 4> names{
        {{1766, "Kick"}, {6544, "Heroic Leap"}, {73325, "Leap of Faith"}, {195457, "Grappling Hook"}}};
    combat::Spells spells;
    for (std::size_t slot = 0; slot < names.size(); ++slot) {
        const auto& [spell, name] = names[slot];
        spells.list.push_back({.name = name, .spell = spell});
        const auto chosen = std::ranges::find(abilities.list, spell, &combat::AbilityDef::spell);
        ASSERT_NE(chosen, abilities.list.end()) << name;
        world.edit_resource<RaceChoice>().loadout[slot] = static_cast<std::size_t>(chosen - abilities.list.begin());
    }
    world.insert_resource(std::move(abilities));
    world.insert_resource(std::move(spells));
}

TEST(MenuLayout, EveryPageFitsEveryWindowInEveryLanguage) {
    const TempFolder saves;
    const ScopedEnv saves_here{"HALVORIA_SAVES", path_text(saves.path())};
    for (const Screen& screen : screens) {
        for (const Scene& scene : scenes) {
            const LanguageScope language(screen.language);
            App app;
            add_menu(app, screen.size);
            World& world = app.world();
            // The quests card at its fullest, with the day's and the week's tasks.
            world.edit_resource<halvoria::profile::Profile>().refresh_tasks();
            world.insert_resource(scene.page);
            world.insert_resource(scene.picker);
            world.edit_resource<RaceChoice>().mode = scene.mode;
            choose_long_names(world);
            if (scene.with_tracks && !is_folder(saves.path() / "levels")) write_own_tracks(saves.path());
            go_online(world, scene.lobby);
            world.flush();
            app.update(3);
            EXPECT_GT(shown_texts(world).size(), 20u) << scene.name;
            EXPECT_THAT(text_faults(world, screen.size, scene.picker.is_open()), testing::IsEmpty())
                << scene.name << " at " << screen.size.x << "x" << screen.size.y << " in "
                << language_tag(screen.language);
        }
    }
}

} // namespace
} // namespace halvoria::menu
