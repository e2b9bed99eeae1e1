#include "showcase/film_plugin.hpp"

#include "showcase/film_systems.hpp"

namespace halvoria {

void FilmPlugin::build(App& app) {
    app.add(Startup, group(create_title_clips));
    app.add(Update, group(ui_camera_clear));
    app.add(Update, group(film_title_clips).run_if(menu_phases()));
}

} // namespace halvoria
