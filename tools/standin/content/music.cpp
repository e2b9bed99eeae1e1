/*
 * Composes the menu tune and, for each area, a piece of music and a bed of wind, with birds in
 * some, all from small tables of numbers. add_music() passes on callbacks that lead to perform()
 * or ambience(), and links each area to its sounds through table rows. perform() goes bar by bar
 * and layers accompaniment and melody into one Sound. Notes are mostly scale degrees that
 * Tune::pitch() turns into pitches, and the variety comes from hashes, not from a running
 * generator.
 */
#include "standin/content/sounds.hpp"

#include <fmt/format.h>

#include "standin/art/noise.hpp"
#include "standin/content/areas.hpp"
#include "standin/content/tables.hpp"

namespace standin {
namespace {

using art::Sound;
using art::Timbre;
using halvoria::course::SiteId;

using Scale = std::array<int, 7>;
// Semitones above the key note, one entry for each of the seven degrees.
constexpr Scale major{0, 2, 4, 5, 7, 9, 11};
constexpr Scale lydian{0, 2, 4, 6, 7, 9, 11};
constexpr Scale dorian{0, 2, 3, 5, 7, 9, 10};
constexpr Scale minor{0, 2, 3, 5, 7, 8, 10};

constexpr std::uint32_t menu_music_file = 229834;

/// A tune: four chords, played four times, under a melody that joins in the second round.
struct Tune {
    const char* name;
    /// The MIDI note of the key.
    int root;
    Scale scale;
    /// Degrees of the scale, from 0.
    std::array<int, 4> chords;
    float beats_per_minute;
    Timbre lead;
    bool drums;

    // Every seven degrees add an octave: with root 50 and the major scale, degree 9 is note 50 +
    // 12 + 4 = 66. A degree must not be negative, as the remainder would then index before the
    // scale.
    [[nodiscard]] float pitch(int degree) const { return art::pitch_of(root + 12 * (degree / 7) + scale[degree % 7]); }
};

struct Area {
    SiteId site;
    Tune tune;
    /// The pitch of the wind, and the birds that sing in it.
    float wind;
    int birds;
};

// A tune's name also names its music and ambience files, so it has to be unique here.
constexpr Area areas[] = {
    {SiteId::Fennhalde, {"peak", 50, dorian, {0, 6, 3, 0}, 92, Timbre::Bell, false}, 520, 0},
    {SiteId::Kristallsee, {"lake", 55, major, {0, 4, 5, 3}, 104, Timbre::Pure, false}, 1100, 7},
    {SiteId::Sulfuronspitze, {"volcano", 45, minor, {0, 5, 6, 4}, 116, Timbre::Brass, true}, 90, 0},
    {SiteId::Dirazud, {"city", 53, lydian, {0, 1, 5, 4}, 98, Timbre::Bell, false}, 700, 2},
    {SiteId::Kueste, {"coast", 47, minor, {0, 2, 5, 6}, 124, Timbre::Brass, true}, 260, 0},
    {SiteId::Himmelsleiter, {"heights", 52, major, {5, 3, 0, 4}, 110, Timbre::Bell, true}, 620, 0},
};

void play_accompaniment(Sound& sound, const Tune& tune, int chord, float start, float beat) {
    // The pad gets 6.5 beats in a bar of four, so each chord fades under the next.
    for (const int voice : {0, 2, 4})
        sound.note(Timbre::Pad, tune.pitch(chord + voice), {start, 6.5f * beat, 1.2f * beat, 0.07f});
    constexpr int broken_chord[] = {0, 4, 7, 9, 7, 4, 9, 7};
    for (int eighth = 0; eighth < 8; ++eighth) {
        const float time = start + 0.5f * beat * static_cast<float>(eighth);
        sound.note(Timbre::Pluck, tune.pitch(chord + broken_chord[eighth]), {time, 1.4f * beat, 0.004f, 0.06f});
        // Half the pitch is an octave lower.
        if (eighth % 4 == 0) sound.note(Timbre::Pluck, tune.pitch(chord) / 2, {time, 2.2f * beat, 0.01f, 0.15f});
        // Eighths 0, 3 and 6 make a 3-3-2 rhythm.
        if (tune.drums && eighth % 3 == 0) sound.note(Timbre::Pure, 105, {time, 0.28f, 0.003f, 0.22f}, 0.5f);
    }
}

/// Notes on the beat belong to the chord, the one between them passes, and a phrase ends on a long one.
void play_melody(Sound& sound, const Tune& tune, int bar, float start, float beat) {
    const int chord = tune.chords[bar % 4];
    const auto chord_note = [&](int index) {
        // Picks the root, third or fifth of the chord, folded into one octave: chord 6 with its
        // fifth gives 7 + 10 % 7 = 10. Since the hash sees `bar % 8`, bars 12 to 15 repeat the
        // melody of bars 4 to 7.
        return 7 + (chord + 2 * static_cast<int>(3 * art::hash({bar % 8, index}, tune.root))) % 7;
    };
    const auto sing = [&](int degree, float on_beat, float beats) {
        sound.note(tune.lead, tune.pitch(degree + 7), {start + on_beat * beat, 1.6f * beats * beat, 0.025f, 0.09f});
    };
    if (bar % 4 == 3) return sing(chord_note(0), 0, 3);
    sing(chord_note(0), 0, 1.5f);
    // One degree above the note that follows, so it resolves downwards.
    sing(chord_note(1) + 1, 1.5f, 0.5f);
    sing(chord_note(1), 2, 1);
    sing(chord_note(2), 3, 1);
}

/// `tail` is the seconds in which the last notes die away; without it the piece loops.
Sound perform(const Tune& tune, float tail) {
    constexpr int bars = 16;
    // In seconds: at 100 beats per minute a beat is 0.6, and the 64 beats last 38.4.
    const float beat = 60 / tune.beats_per_minute;
    Sound sound(bars * 4 * beat + tail);
    for (int bar = 0; bar < bars; ++bar) {
        const float start = 4 * beat * static_cast<float>(bar);
        play_accompaniment(sound, tune, tune.chords[bar % 4], start, beat);
        if (bar >= 4) play_melody(sound, tune, bar, start, beat);
    }
    return sound.echo(0.75f * beat, 0.22f);
}

Sound ambience(const Area& area) {
    constexpr int seconds = 14;
    Sound sound(seconds);
    // A swell starts every 2 seconds but is given 7, so several overlap.
    for (int swell = 0; swell < seconds; swell += 2) {
        const float pitch = area.wind * (0.7f + 0.6f * art::hash({swell, 0}));
        sound.gust(pitch, area.wind, {static_cast<float>(swell), 7, 2.5f, 0.07f}, 0.5f);
    }
    for (int bird = 0; bird < area.birds; ++bird) {
        // Three chirps at one pitch. The hash knows only the bird's number, so areas share their
        // birds: the two of Dirazud are also the first two of Kristallsee.
        for (const float delay : {0.0f, 0.13f, 0.26f}) {
            sound.note(Timbre::Pure, 2300 + 1200 * art::hash({bird, 2}),
                       {seconds * art::hash({bird, 1}) + delay, 0.09f, 0.015f, 0.035f}, 1.25f);
        }
    }
    return sound;
}

} // namespace

void add_music(Content& content) {
    static constexpr Tune menu{"menu", 50, major, {0, 5, 3, 4}, 100, Timbre::Brass, true};
    add_sound_file(content, "music/menu.ogg", [] { return perform(menu, 0); }, menu_music_file);

    auto& tables = content.shared<TableSet>();
    // The callbacks hold a reference to `area`, which stays valid because `areas` has static
    // storage.
    for (const Area& area : areas) {
        const auto music = add_sound_kit(content, fmt::format("music/{}.ogg", area.tune.name),
                                         [&area] { return perform(area.tune, 3); });
        const auto wind =
            add_sound_kit(content, fmt::format("ambience/{}.ogg", area.tune.name), [&area] { return ambience(area); });
        // The area's row needs what the inner add() calls return, so those rows are added first.
        tables.add("AreaTable", area_of(area.site),
                   {{"ZoneMusic", tables.add("ZoneMusic", {{"Sounds", {music, 0}},
                                                           {"SilenceIntervalMin", {8000, 8000}},
                                                           {"SilenceIntervalMax", {20000, 20000}}})},
                    {"AmbienceID", tables.add("SoundAmbience", {{"AmbienceID", {wind, 0}}})}});
    }
}

} // namespace standin
