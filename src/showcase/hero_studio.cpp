#include "race/heroes.hpp"
#include "race/racer_bundles.hpp"
#include "showcase/hero_framing.hpp"
#include "showcase/studio_systems.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-engine/render/light.hpp"
#include "veldra-engine/ui/node.hpp"
#include "veldra-render/actors/units/unit.hpp"

#include <bitset>
#include <cmath>

namespace halvoria {
namespace {

/// Only the studio's camera and lights see this layer, and they see nothing else.
constexpr RenderLayers studio_layer = RenderLayers::layer(1);
/// Radians: the hero faces the camera a little from its left.
constexpr float base_turn = 3.4915926f;
/// The idle sway: radians either way, and its pace in radians of phase a second.
constexpr float sway_reach = 0.45f;
constexpr float sway_pace = 0.35f;

constexpr Color key_light_color = Color::srgb(1.0f, 0.95f, 0.86f);
constexpr float key_light_lux = 9000.0f;
constexpr Vec3 key_light_direction{0.5f, -0.45f, -1.0f};
constexpr Color fill_light_color = Color::srgb(0.65f, 0.78f, 1.0f);
constexpr float fill_light_lux = 7000.0f;
constexpr Vec3 fill_light_direction{-0.6f, -0.2f, 1.0f};

void spawn_hero_models(const render::Install& install,
                       Query<const HeroModel, Has<HeroFramed>, Mut<Transform>, Mut<Visibility>>& models,
                       Commands& commands) {
    std::bitset<hero_count> present;
    for (auto [model, framed, transform, visibility] : models)
        if (model.hero < hero_count) present.set(model.hero);
    for (std::size_t hero = 0; hero < hero_count; ++hero) {
        if (present.test(hero)) continue;
        commands.spawn(race::hero_look(race::heroes[hero], &install), race::racer_unit(), render::Puppet{},
                       Transform::from_xyz(0.0f, studio_floor, 0.0f), Visibility::Hidden, studio_layer, HeroModel{hero},
                       Settling{});
    }
}

} // namespace

void setup_studio(Assets<Image>& images, Commands commands) {
    HeroStudio studio;
    studio.target = images.add(Image::render_target(studio_width, studio_height));
    commands.spawn(Camera{.is_active = false,
                          // Before the window's cameras, so that the menu shows this frame's picture.
                          .order = -1,
                          .target = studio.target,
                          // The measuring finds the hero where the picture is no longer transparent.
                          .clear_color = Color::transparent,
                          .projection = {.fov = studio_fov, .near_plane = 0.1f, .far_plane = 1000.0f}},
                   Transform::from_xyz(0.0f, studio_floor + 1.0f, 4.0f).looking_to({0.0f, 0.0f, -4.0f}), studio_layer,
                   RestsPipelines{}, HeroCamera{});
    commands.spawn(DirectionalLight{.color = key_light_color, .illuminance = key_light_lux},
                   Transform{}.looking_to(key_light_direction), studio_layer);
    commands.spawn(DirectionalLight{.color = fill_light_color, .illuminance = fill_light_lux},
                   Transform{}.looking_to(fill_light_direction), studio_layer);
    commands.insert_resource(std::move(studio));
}

void show_hero(const render::Install* install, const RaceChoice& choice, const HeroPreview& preview,
               const GameClock& clock, const HeroSpin& spin, const HeroMeasure& measure, Mut<ShownHero> shown,
               Query<const HeroModel, Has<HeroFramed>, Mut<Transform>, Mut<Visibility>> models, Commands commands) {
    if (install) spawn_hero_models(*install, models, commands);

    float turn = base_turn;
    if (const auto measured = measure.on()) {
        // Every hero is measured in the same pose, whatever the player points at.
        shown.set(ShownHero{measured});
    } else {
        const std::size_t wanted = preview.hero.value_or(choice.hero) % hero_count;
        for (auto [model, framed, transform, visibility] : models)
            if (model.hero == wanted && framed) shown.set(ShownHero{wanted});
        turn += std::sin(sway_pace * clock.elapsed()) * sway_reach + spin.angle;
    }

    for (auto [model, framed, transform, visibility] : models) {
        const bool on_stage = shown->hero == model.hero;
        visibility.set(shown_if(on_stage));
        if (on_stage) transform.edit().rotation = rotation_y(turn);
    }
}

void veil_studio_picture(const HeroStudio* studio, const RaceChoice& choice, const HeroPreview& preview,
                         const ShownHero& shown, const HeroMeasure& measure, Query<Mut<ImageNode>> pictures) {
    if (!studio || !studio->target) return;
    const std::size_t wanted = preview.hero.value_or(choice.hero) % hero_count;
    const bool stranger = shown.hero && *shown.hero != wanted && measure.on() == shown.hero;
    const Color tint = stranger ? Color::transparent : Color::white;
    for (auto [picture] : pictures)
        if (picture->image == studio->target && picture->tint != tint) picture.edit().tint = tint;
}

void toggle_hero_camera(const State<Phase>& phase, const HeroMeasure& measure,
                        Query<Mut<Camera>, Mut<RestsPipelines>, With<HeroCamera>> cameras) {
    // The measuring runs only in the menu's phases: a camera left on beyond them would draw the stage through a whole
    // race for nothing, and stand among the race's cameras.
    const bool active = phase == Phase::Title || (phase == Phase::Loading && measure.measuring);
    // Its pipelines come back as the results show, seconds before the title needs them.
    const bool resting = phase == Phase::Countdown || phase == Phase::Racing;
    for (auto [camera, rests] : cameras) {
        if (camera->is_active != active) camera.edit().is_active = active;
        rests.set(RestsPipelines{resting});
    }
}

} // namespace halvoria
