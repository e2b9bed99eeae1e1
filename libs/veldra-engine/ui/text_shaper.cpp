/*
 * Shapes UTF-8 text into glyphs measured in ems, using HarfBuzz for the glyphs and ICU for the
 * line breaks. `shape` finds the role, then looks in that role's cache, and only on a miss does
 * `shape_anew` split the text into runs by font and script, shape each and join the glyphs in one
 * list. The HarfBuzz buffer and the ICU iterator are shared by all shaping and overwritten each
 * time, so one shaper cannot shape two texts at once. Glyphs point to the faces owned by the
 * roles.
 */
#include "veldra-engine/ui/text_shaper.hpp"

#include "veldra-base/embedded.hpp"
#include "veldra-base/hash_map.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/text.hpp"
#include "veldra-engine/ui/font_face.hpp"

#include <hb.h>
#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <algorithm>
#include <array>
#include <string>

namespace veldra::ui {
namespace {

constexpr Logger logger{"veldra_engine::ui"};

/// Texts remembered for each role before those that nothing shows are forgotten. A running clock adds ten a second.
constexpr std::size_t remembered_texts = 4096;

using ShapeCache = HashMap<std::string, std::shared_ptr<const ShapedText>>;

/// A stretch of a text, in bytes, that one font shapes in one direction.
struct Run {
    std::size_t begin = 0;
    std::size_t end = 0;
    const FontFace* face = nullptr;
    hb_script_t script = HB_SCRIPT_COMMON;
};

/// Spaces, digits and accents go with the script around them.
bool is_neutral(hb_script_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

// The role's own face is preferred, also for a character that neither face has, so the fallback is
// used only where it helps. A neutral character joins the current run, and a run that began
// neutral takes the first real script it meets: "1a" is one Latin run. A change of face always
// starts a new run.
std::vector<Run> split_into_runs(std::string_view text, const FontFace& face, const FontFace& fallback) {
    std::vector<Run> runs;
    for (std::size_t offset = 0; offset < text.size();) {
        const std::size_t begin = offset;
        const char32_t character = next_char(text, offset);
        const FontFace* chosen = face.has_glyph(character) || !fallback.has_glyph(character) ? &face : &fallback;
        const hb_script_t script = hb_unicode_script(hb_unicode_funcs_get_default(), character);
        const bool continues = !runs.empty() && runs.back().face == chosen &&
                               (is_neutral(script) || is_neutral(runs.back().script) || runs.back().script == script);
        if (!continues) runs.push_back({.begin = begin, .face = chosen});
        runs.back().end = offset;
        if (!is_neutral(script)) runs.back().script = script;
    }
    return runs;
}

std::vector<hb_feature_t> parse_features(const std::vector<std::string>& names) {
    std::vector<hb_feature_t> features;
    for (const std::string& name : names) {
        // A name that HarfBuzz cannot parse is dropped silently.
        if (hb_feature_t feature; hb_feature_from_string(name.c_str(), -1, &feature)) features.push_back(feature);
    }
    return features;
}

/// Basic Latin letters, digits and the separators ".,:": Unicode's line breaking allows no break between any two of
/// these, so a text of them alone, such as a race's time, needs no break iterator.
bool is_unbreakable(char byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           byte == '.' || byte == ',' || byte == ':';
}

// A use count of 1 means that only the cache still holds the text, so no caller loses its glyphs.
void forget_unused(ShapeCache& cache) {
    boost::unordered::erase_if(cache, [](const auto& entry) { return entry.second.use_count() == 1; });
}

} // namespace

bool holds_no_line_break(std::string_view text) {
    return std::ranges::all_of(text, is_unbreakable);
}

// A typeface with its opened font, features and remembered texts. `face` is null when the font
// could not be opened, and `shape_anew` then uses the engine's font.
struct TextShaper::Role {
    Role(TextRole role, const Typeface& typeface)
        : name(role), face(FontFace::open(typeface.font)), shadow(typeface.shadow) {
        // The typeface's features come after these because HarfBuzz lets the later of two settings
        // win: a typeface that lists "liga" keeps its ligatures even when spaced.
        std::vector<std::string> unjoined{"-liga", "-clig"};
        unjoined.insert(unjoined.end(), typeface.features.begin(), typeface.features.end());
        features = {parse_features(typeface.features), parse_features(unjoined)};
    }

    TextRole name;
    std::unique_ptr<FontFace> face;
    TextShadow shadow;
    /// These two are indexed by whether the letters are spaced out.
    std::array<std::vector<hb_feature_t>, 2> features;
    std::array<ShapeCache, 2> caches;
};

// The HarfBuzz and ICU objects, made once and reused for every text.
struct TextShaper::Tools {
    Tools() {
        UErrorCode status = U_ZERO_ERROR;
        line_breaker.reset(ubrk_open(UBRK_LINE, "", nullptr, 0, &status));
    }

    /// For each byte of the text, whether a line may start there.
    std::vector<bool> word_starts(std::string_view text) const {
        // One more entry than bytes, because ICU also reports the end of the text as a boundary.
        std::vector<bool> starts(text.size() + 1);
        // Gives what the iterator would find for such a text, a boundary at its end alone, without
        // running it.
        if (!text.empty() && holds_no_line_break(text)) {
            starts.back() = true;
            return starts;
        }
        UErrorCode status = U_ZERO_ERROR;
        UText view = UTEXT_INITIALIZER;
        // Through a UTF-8 `UText` the iterator reports byte offsets, which index `starts`
        // directly.
        utext_openUTF8(&view, text.data(), static_cast<std::int64_t>(text.size()), &status);
        ubrk_setUText(line_breaker.get(), &view, &status);
        // On failure no word start is marked, so lines break only at line feeds or, where the wrap
        // allows it, between letters.
        if (U_SUCCESS(status)) {
            // The first `ubrk_next` already moves past offset 0, so the start of the text is never
            // marked.
            for (int at = ubrk_next(line_breaker.get()); at != UBRK_DONE; at = ubrk_next(line_breaker.get())) {
                starts[static_cast<std::size_t>(at)] = true;
            }
        }
        utext_close(&view);
        return starts;
    }

    /// Leaves the run's glyphs in `buffer`, from left to right.
    void shape(std::string_view text, const Run& run, const std::vector<hb_feature_t>& features) const {
        hb_buffer_clear_contents(buffer.get());
        // The whole text is passed with the run's range, so HarfBuzz sees the characters around
        // the run, and clusters come back as byte offsets into the whole text. `shape_anew` relies
        // on this when it looks up characters and word starts.
        hb_buffer_add_utf8(buffer.get(), text.data(), static_cast<int>(text.size()), static_cast<unsigned>(run.begin),
                           static_cast<int>(run.end - run.begin));
        // Fills in direction, script and language from the run's characters; shaping needs them
        // set.
        hb_buffer_guess_segment_properties(buffer.get());
        hb_shape(run.face->shaping_font(), buffer.get(), features.data(), static_cast<unsigned>(features.size()));
    }

    std::unique_ptr<hb_buffer_t, void (*)(hb_buffer_t*)> buffer{hb_buffer_create(), hb_buffer_destroy};
    std::unique_ptr<UBreakIterator, void (*)(UBreakIterator*)> line_breaker{nullptr, ubrk_close};
};

TextShaper::TextShaper(const Typefaces& typefaces) : tools_(std::make_unique<Tools>()) {
    // Must come first: index 0 is both the fallback face and the answer for an unknown role.
    roles_.emplace_back(TextRole{}, Typeface{.font = embedded::engine_files().find("DejaVuSans.ttf")->bytes});
    for (const auto& [role, typeface] : typefaces) {
        // An empty font is no error, since a typeface may only set features or a shadow.
        if (!roles_.emplace_back(role, typeface).face && !typeface.font.empty()) {
            logger.warn("the font of text role {} cannot be read", role.number);
        }
    }
}

// Defined here, where `Role` and `Tools` are complete types, as their destruction requires.
TextShaper::~TextShaper() = default;

// Searches from the back and stops at 0, so an unknown role gets the engine's font. A typeface
// that the program assigns to the default role is found before the engine's entry.
std::size_t TextShaper::find_role(TextRole role) const {
    std::size_t index = roles_.size() - 1;
    while (index > 0 && roles_[index].name != role)
        --index;
    return index;
}

TextShadow TextShaper::shadow(TextRole role) const {
    return roles_[find_role(role)].shadow;
}

std::shared_ptr<const ShapedText> TextShaper::shape(std::string_view text, TextRole role, bool spaced) {
    Role& found = roles_[find_role(role)];
    ShapeCache& cache = found.caches[spaced];
    if (const auto* remembered = find_value(cache, text)) return *remembered;
    // Sweeps when the cache holds 4095 texts, then 8191 and so on. If all of them are still shown
    // nothing is freed, and the remainder keeps the sweep from running again at each new text.
    if (cache.size() % remembered_texts == remembered_texts - 1) forget_unused(cache);
    auto shaped = std::make_shared<const ShapedText>(shape_anew(text, found, spaced));
    cache.emplace(text, shaped);
    // The cache and the caller share the glyphs, which is what `forget_unused` counts.
    return shaped;
}

ShapedText TextShaper::shape_anew(std::string_view text, const Role& role, bool spaced) {
    const FontFace& fallback = *roles_.front().face;
    const FontFace& face = role.face ? *role.face : fallback;
    const std::vector<bool> word_starts = tools_->word_starts(text);

    ShapedText shaped{.glyphs = {}, .baseline_below_middle = face.baseline_below_middle()};
    shaped.glyphs.reserve(text.size());
    for (const Run& run : split_into_runs(text, face, fallback)) {
        tools_->shape(text, run, role.features[spaced]);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(tools_->buffer.get(), &count);
        const hb_glyph_position_t* places = hb_buffer_get_glyph_positions(tools_->buffer.get(), nullptr);
        const float unit = run.face->ems_per_unit();
        for (unsigned i = 0; i < count; ++i) {
            // `next_char` advances the offset it is given, so it works on a copy of the cluster.
            std::size_t offset = infos[i].cluster;
            const char32_t character = next_char(text, offset);
            // Glyphs of one cluster belong together, so an accent after its letter starts nothing.
            // Testing for a difference, not an increase, also serves right-to-left runs, whose
            // clusters descend.
            const bool starts_letter = i == 0 || infos[i].cluster != infos[i - 1].cluster;
            // Control characters such as a line feed get no advance and no letter spacing,
            // whatever glyph the font has for them, and count as spaces so that they never add ink
            // to a line.
            const bool blank = is_control(character);
            shaped.glyphs.push_back({.face = run.face,
                                     .index = infos[i].codepoint,
                                     .advance = blank ? 0.0f : static_cast<float>(places[i].x_advance) * unit,
                                     .offset = Vec2(places[i].x_offset, -places[i].y_offset) * unit,
                                     .starts_letter = starts_letter && !blank,
                                     .starts_word = starts_letter && word_starts[infos[i].cluster],
                                     .is_space = blank || character == U' ',
                                     .is_line_feed = starts_letter && character == U'\n'});
        }
    }
    return shaped;
}

} // namespace veldra::ui
