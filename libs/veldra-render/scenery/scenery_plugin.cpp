/*
 * Bundles the scenery's plugins so that an app adds them with one call; it registers no system or
 * resource itself.
 */
#include "veldra-render/scenery/scenery_plugin.hpp"

#include "veldra-render/scenery/eye_adaptation.hpp"
#include "veldra-render/scenery/map_lights.hpp"
#include "veldra-render/scenery/sky_bodies.hpp"
#include "veldra-render/scenery/skybox.hpp"
#include "veldra-render/scenery/streaming.hpp"
#include "veldra-render/scenery/weather.hpp"

namespace veldra::render {

void SceneryPlugin::build(App& app) {
    app.add_plugin<StreamingPlugin>();
    app.add_plugin<WmoPlugin>();
    app.add_plugin<SkyboxPlugin>();
    // Also adds `SkyPlugin`, which is why that one is not listed here.
    app.add_plugin<SkyBodiesPlugin>();
    app.add_plugin<MapLightsPlugin>();
    app.add_plugin<WeatherPlugin>();
    app.add_plugin<EyeAdaptationPlugin>();
}

} // namespace veldra::render
