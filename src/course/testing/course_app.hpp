#pragma once

#include "base/phase.hpp"
#include "course/course_plugin.hpp"
#include "course/site.hpp"
#include "course/testing/box_world.hpp"
#include "course/wanted_course.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/actors/collision/collider.hpp"
#include "veldra-render/scenery/streaming.hpp"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

// The course systems in an app without game data or scenery: blocks for models, and maps that cannot be read, so
// that the world counts as settled as soon as each map has been looked at.
namespace halvoria::course::testing {

/// Marks the site's map as looked at and unreadable, as the streaming does for a map without tiles.
inline void settle_site(App& app, SiteId site) {
    const std::string map(site_row(site).map);
    const auto unreadable = [](int, const std::string&) -> std::optional<formats::Wdt> { return std::nullopt; };
    while (!app.world().edit_resource<render::TerrainStreamer>().maps.fetch(map, 0, unreadable))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

/// Without `settled`, nothing is built until `settle_site`.
inline std::unique_ptr<App> course_app(const BuiltFrom& wanted, bool settled = true) {
    auto app = std::make_unique<App>(RunMode::headless(1.0 / 60.0));
    app->init_state(Phase::Title);
    app->init_resource<render::TerrainStreamer>();
    app->add_plugin<render::CollisionPlugin>();
    static const ShapeLookup shapes = box_shapes();
    app->insert_resource(CourseModels{shapes});
    app->insert_resource(WantedCourse{wanted});
    app->add_plugin<CoursePlugin>();
    if (settled) settle_site(*app, wanted.site);
    return app;
}

/// Runs frames until the wanted course stands, at most `frames` of them.
inline bool course_stands(App& app, int frames = 600) {
    for (int frame = 0; frame < frames; ++frame) {
        const BuiltFrom* shown = app.world().find_resource<BuiltFrom>();
        if (shown && *shown == app.world().resource<WantedCourse>().request) return true;
        app.update();
    }
    return false;
}

} // namespace halvoria::course::testing
