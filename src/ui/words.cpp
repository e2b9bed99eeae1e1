/*
 * Rewords the marked texts once after each change of language. The system compares a change
 * counter with the one it last saw, then translates every marked key again and writes it to the
 * node's text or its gamepad wording.
 */
#include "ui/words.hpp"

#include "base/i18n.hpp"
#include "ui/pad/glyphs.hpp"
#include "veldra-base/text.hpp"

namespace halvoria {
namespace {

void show(const Query<Mut<Text>>& texts, Entity node, std::string value) {
    // Compares first, so an equal text is not edited and does not count as changed.
    if (const auto text = texts.get(node); text && (*text)->value != value) text->edit().value = std::move(value);
}

} // namespace

void refresh_words(Query<const PadWords, Entity> pad_words, Query<const Words, Entity> words,
                   Query<const Children> families, Query<Mut<Text>> texts, Query<Dual> duals, const PadNav* pad,
                   Local<LanguageSeen> seen) {
    const std::uint32_t changes = language_changes();
    if (changes == seen->changes) return;
    seen->changes = changes;

    for (auto [marked, entity] : pad_words) {
        std::string wording = translate(marked.key);
        if (marked.upper) wording = to_upper(wording);
        if (const auto text = find_text_entity(entity, families, texts)) show(texts, *text, std::move(wording));
    }
    for (auto [marked, entity] : words) {
        const auto text = find_text_entity(entity, families, texts);
        Dual* dual = text ? duals.get(*text) : nullptr;
        if (!dual) continue;
        dual->pad = translate(marked.key);
        // The wording on screen changes only while a gamepad is active; otherwise just the stored
        // one is renewed.
        if (pad && pad->active) show(texts, *text, fill_placeholders(dual->pad, *pad));
    }
}

} // namespace halvoria
