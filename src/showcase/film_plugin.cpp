#include "showcase/film_plugin.hpp"

#include "course/course.hpp"
#include "course/wanted_course.hpp"
#include "race/race_plugin.hpp"
#include "showcase/film_systems.hpp"
#include "showcase/loading_flight.hpp"
#include "showcase/title_actors.hpp"

namespace halvoria {

void FilmPlugin::build(App& app) {
    app.init_resource<course::CoursesAhead>();
    app.add(Startup, group(create_title_clips));
    app.add(Update, group(ui_camera_clear));
    // The race's own systems make a take a real bot race, outside the race's phases.
    app.add(Update, group(chain(place_at_start, race::bot_race_systems()).run_if(resource_exists<course::Course>()),
                          film_title_clips)
                        .run_if(menu_phases()));
    app.add(Update, group(loading_flight).run_if(in_state(Phase::Loading)));
    app.add(OnExit(Phase::Title), group(clear_title_actors, restore_world_camera));
}

} // namespace halvoria
