/*
 * Steps a name's font size down by its character count.
 */
#include "ui/hero_name.hpp"

#include "veldra-base/text.hpp"

namespace halvoria {

float hero_name_size(std::size_t characters) {
    if (characters <= 12) return 30.0f;
    if (characters <= 15) return 25.0f;
    return 21.0f;
}

void fit_hero_name(Query<Mut<Text>, With<HeroName>, Changed<Text>> names) {
    for (auto [text] : names) {
        const float size = hero_name_size(char_count(text->value));
        // A name already at its size is left unedited; 13 characters give 25.
        if (text->style.size != size) text.edit().style.size = size;
    }
}

} // namespace halvoria
