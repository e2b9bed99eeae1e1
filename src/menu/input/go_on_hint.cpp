/*
 * Builds the confirm hint by translating the mode's name first and setting it into the translated
 * sentence, then writes it only to texts that differ.
 */
#include "menu/input/go_on_hint.hpp"

#include "base/i18n.hpp"

namespace halvoria::menu {

std::string go_on_hint(Mode mode) {
    return translate("menu-hint-go-on", {{"mode", translate(slug("mode", enum_name(mode)))}});
}

void update_go_on_hint(Query<Mut<Text>, With<GoOnHint>> hints, const RaceChoice& choice) {
    if (hints.empty()) return;
    const std::string hint = go_on_hint(choice.mode);
    for (auto [text] : hints) {
        if (text->value != hint) text.edit().value = hint;
    }
}

} // namespace halvoria::menu
