#include "standin/content/content.hpp"
#include "standin/content/figures/figures.hpp"
#include "standin/content/interface/interface.hpp"
#include "standin/content/props/props.hpp"
#include "standin/content/sites/sites.hpp"
#include "standin/content/sky.hpp"
#include "standin/content/sounds.hpp"
#include "standin/content/spells.hpp"
#include "standin/content/tables.hpp"

namespace standin {

// The tables come last: the modules before them add their rows to the shared table set.
void add_all_modules(Content& content) {
    add_sounds(content);
    add_music(content);
    add_spells(content);
    add_course_pieces(content);
    add_trap_parts(content);
    add_figures(content);
    add_interface_art(content);
    add_sites(content);
    add_sky(content);
    add_tables(content);
}

} // namespace standin
