#include "showcase/showcase_plugin.hpp"

#include "base/menu_state.hpp"
#include "showcase/picture_systems.hpp"
#include "showcase/scene_panel.hpp"
#include "showcase/studio_systems.hpp"
#include "showcase/week_cards.hpp"

namespace halvoria {

void ShowcasePlugin::build(App& app) {
    app.init_resource<ShownHero, HeroPreview, HeroSpin, HeroMeasure, MenuArt, WeekArt, TitleCoverState>();
    app.add(Startup, group(setup_studio));
    app.add(Update, group(toggle_hero_camera));
    // The title's pictures are let go for the race and come again while its results or its pause overlay show, ready
    // for the menu's pages.
    app.add(OnEnter(Phase::Countdown), group(let_title_pictures_go));
    app.add(Update, group(load_menu_art).run_if(in_state(Phase::Loading) || title_pictures_wanted()));
    app.add(Update, group(load_title_cover, load_week_art).run_if(title_pictures_wanted()));
    // Before the layout, which cuts the pictures to their nodes, so that a page built this frame shows them at once.
    app.add(PostUpdate, group(fit_cover_art, fit_week_cards).before(Stage::UiContent));
    // After every screen of the frame is built, so that a page or picker built anew never shows the wrong hero.
    app.add(PostUpdate, group(veil_studio_picture).before(Stage::UiContent).run_if(in_state(Phase::Title)));
    app.add(Update, group(write_scene_texts, show_week_cards, chain(play_scene_picture, show_title_cover))
                        .after(menu::MenuSet::Screens)
                        .run_if(in_state(Phase::Title)));
    app.add(Update, chain(show_hero, frame_hero, measure_hero_picture).run_if(menu_phases()));
}

} // namespace halvoria
