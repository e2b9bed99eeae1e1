/*
 * Ties each `FontRole` to an embedded font, all with the same shadow.
 */
#include "ui/fonts.hpp"

#include "ui/palette.hpp"
#include "veldra-base/embedded.hpp"
#include "veldra-engine/ui/typefaces.hpp"

namespace halvoria {

void load_fonts(Typefaces& typefaces) {
    const auto assign = [&](FontRole role, std::string_view name, std::vector<std::string> features = {}) {
        // Each name must be one that `game_files` holds, as the result of `find` is used directly.
        typefaces.assign(role, {.font = embedded::game_files().find(name)->bytes,
                                .features = std::move(features),
                                .shadow = {.offset = Vec2(1.5f), .color = palette::text_shadow}});
    };
    // `lnum` is the OpenType feature for lining figures.
    assign(FontRole::Display, "fonts/Anton-Regular.ttf", {"lnum"});
    assign(FontRole::Body, "fonts/Barlow-Medium.ttf");
    assign(FontRole::Label, "fonts/BarlowCondensed-Bold.ttf");
}

} // namespace halvoria
