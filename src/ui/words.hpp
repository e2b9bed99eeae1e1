// Texts that are worded anew when the player picks another language.
#pragma once

#include "base/prelude.hpp"
#include "ui/marks.hpp"
#include "ui/pad/pad_nav.hpp"
#include "veldra-engine/ecs/hierarchy.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-engine/ecs/system.hpp"
#include "veldra-engine/ui/text.hpp"

#include <cstdint>
#include <optional>

namespace halvoria {

/// The node itself if it has a text, else its first child that has one. Grandchildren are not searched.
/// `texts` is any query that holds the texts.
template <class Texts>
std::optional<Entity> find_text_entity(Entity node, const Query<const Children>& families, const Texts& texts) {
    if (texts.contains(node)) return node;
    if (const Children* children = families.get(node)) {
        for (const Entity child : *children) {
            if (texts.contains(child)) return child;
        }
    }
    return std::nullopt;
}

struct LanguageSeen {
    std::uint32_t changes = 0;
};

/// System: after a change of language, `PadWords` texts show their key's new translation and `Words` texts take it
/// as their gamepad wording.
void refresh_words(Query<const PadWords, Entity> pad_words, Query<const Words, Entity> words,
                   Query<const Children> families, Query<Mut<Text>> texts, Query<Dual> duals, const PadNav* pad,
                   Local<LanguageSeen> seen);

} // namespace halvoria
