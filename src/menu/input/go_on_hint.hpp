#pragma once

#include "base/menu_state.hpp"
#include "base/race_choice.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/ui/text.hpp"

#include <string>

namespace halvoria::menu {

/// "weiter mit Solo": the mode that confirm goes on with, in the current language.
std::string go_on_hint(Mode mode);

/// Keeps the mode page's hint in step with the chosen mode; an unchanged text is left unmarked.
void update_go_on_hint(Query<Mut<Text>, With<GoOnHint>> hints, const RaceChoice& choice);

} // namespace halvoria::menu
