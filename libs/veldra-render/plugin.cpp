/*
 * Puts the library together by adding its plugins to the app in one call. The engine's render core
 * goes in first and the render steps second, then models, scenery, actors, particles, ribbons, the
 * spirit look, spell effects and zone audio. The plugin itself keeps no state.
 */
#include "veldra-render/plugin.hpp"

#include "veldra-engine/app/app.hpp"
#include "veldra-engine/render/core_plugin.hpp"
#include "veldra-render/actors/actors_plugin.hpp"
#include "veldra-render/audio/zone_audio.hpp"
#include "veldra-render/effects/particle_emitters.hpp"
#include "veldra-render/effects/ribbon_emitters.hpp"
#include "veldra-render/effects/spell_effect.hpp"
#include "veldra-render/effects/spirit_look.hpp"
#include "veldra-render/models/models_plugin.hpp"
#include "veldra-render/scenery/scenery_plugin.hpp"
#include "veldra-render/steps.hpp"

namespace veldra::render {

void VeldraRenderPlugin::build(App& app) {
    app.add_plugin<RenderCorePlugin>();
    app.add_plugin<RenderStepsPlugin>();
    app.add_plugin<ModelsPlugin>();
    app.add_plugin<SceneryPlugin>();
    app.add_plugin<ActorsPlugin>();
    app.add_plugin<ParticlesPlugin>();
    app.add_plugin<RibbonsPlugin>();
    app.add_plugin<SpiritLookPlugin>();
    app.add_plugin<SpellEffectsPlugin>();
    app.add_plugin<ZoneAudioPlugin>();
}

} // namespace veldra::render
