// The hero studio's systems, for the plugin and for tests.
#pragma once

#include "base/menu_state.hpp"
#include "base/phase.hpp"
#include "base/prelude.hpp"
#include "showcase/hero_studio.hpp"
#include "veldra-engine/app/run_mode.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/mesh_instance.hpp"
#include "veldra-engine/ui/node.hpp"
#include "veldra-render/models/m2_model.hpp"
#include "veldra-render/models/model_request.hpp"

#include <cstddef>
#include <optional>
#include <span>

namespace veldra::render {
struct Install;
}

namespace halvoria {

/// System, at start-up: the studio's picture, its camera and two lights, far below the world.
void setup_studio(Assets<Image>& images, Commands commands);

/// System: puts the 29 hero models on the stage once the game data are open, and shows and turns the chosen one.
void show_hero(const render::Install* install, const RaceChoice& choice, const HeroPreview& preview,
               const GameClock& clock, const HeroSpin& spin, const HeroMeasure& measure, Mut<ShownHero> shown,
               Query<const HeroModel, Has<HeroFramed>, Mut<Transform>, Mut<Visibility>> models, Commands commands);

/// The inputs of the rough measuring.
struct SettlingModels {
    using Params =
        SystemParams<Query<Entity, const HeroModel, Settling, const render::ModelSpawned, const GlobalTransform>,
                     Query<const render::M2Model>, Query<const Children>,
                     Query<const MeshBounds, const GlobalTransform>>;
    Query<Entity, const HeroModel, Settling, const render::ModelSpawned, const GlobalTransform> models;
    Query<const render::M2Model> m2;
    Query<const Children> children;
    Query<const MeshBounds, const GlobalTransform> bounds;
};

/// System: measures each settled hero model roughly, then places the studio camera for the shown hero.
void frame_hero(SettlingModels settling, const ShownHero& shown,
                Query<const HeroModel, const HeroReady, const HeroFramed*> ready,
                Query<Mut<Transform>, With<HeroCamera>> cameras, Commands commands);

/// What the menu shows of the studio: the hero it names, whether a window is open over its page, and its pictures.
struct StudioOnScreen {
    using Params = SystemParams<const RaceChoice*, const HeroPreview*, const menu::MenuPicker*,
                                Query<const ImageNode, const ComputedNode>>;
    const RaceChoice* choice;
    const HeroPreview* preview;
    const menu::MenuPicker* picker;
    Query<const ImageNode, const ComputedNode> pictures;
};

/// The hero to measure next, of the unframed `waiting`: the one that the menu names when it is waiting, else the
/// lowest, but none while the page shows the studio's picture with no window over it. Measuring takes the stage for
/// seconds, so while the player looks at the chosen hero only that one is measured (one measured meanwhile gives way
/// at once), and the rest are measured while the page is left or a window covers it.
std::optional<std::size_t> next_hero_to_measure(std::span<const std::size_t> waiting, std::size_t wanted,
                                                bool page_shows_studio);

/// System: measures one rough-framed hero at a time from read-backs of its picture, until the picture settles.
/// Without drawing, or once a whole wait has shown no hero, every hero is framed from its size at once.
void measure_hero_picture(HeroStudio& studio, Mut<Assets<Image>> images, HeroMeasure& measure, const GameClock& clock,
                          const RunMode& run,
                          Query<Entity, const HeroModel, const HeroReady, Without<HeroFramed>> unframed,
                          StudioOnScreen menu, Commands commands);

/// System: while the studio has to show a hero that it is measuring in place of the one that the menu names, the
/// menu's studio pictures stay clear, so that no other hero stands there under the chosen one's name.
void veil_studio_picture(const HeroStudio* studio, const RaceChoice& choice, const HeroPreview& preview,
                         const ShownHero& shown, const HeroMeasure& measure, Query<Mut<ImageNode>> pictures);

/// System: the studio draws only for the title, or while a hero is being measured during loading, and its pipelines
/// rest through the race.
void toggle_hero_camera(const State<Phase>& phase, const HeroMeasure& measure,
                        Query<Mut<Camera>, Mut<RestsPipelines>, With<HeroCamera>> cameras);

} // namespace halvoria
