/*
 * Synthesises sound effects from notes and gusts of noise and registers them as content. Each
 * sound is a function that returns an art::Sound; add_sound_file wraps it in a generator that
 * encodes it, and add_sound_kit adds the table rows that tie a kit id to that file. add_sounds
 * drives it all: interface and race sounds become kits, while footsteps, thunder and storm winds
 * become plain files under fixed ids. Variation comes from art::hash of loop indices and seeds, so
 * no random state is carried from one sound to the next.
 */
#include "standin/content/sounds.hpp"

#include <fmt/format.h>

#include "combat/hook_models.hpp"
#include "standin/art/noise.hpp"
#include "standin/content/tables.hpp"

namespace standin {
namespace {

using art::pitch_of;
using art::Sound;
using art::Timbre;

/// Notes one after the other, of which the last rings on.
MakeSound jingle(Timbre timbre, std::vector<int> notes, float beat, float ring) {
    // Captures by copy, because the returned function outlives this call and its parameters.
    return [=] {
        // Room for every beat, the last ring and some echo: two notes at beat 0.05 with ring 0.16
        // give 0.1 + 0.24 + 0.05 = 0.39 s.
        Sound sound(beat * static_cast<float>(notes.size()) + 1.5f * ring + 0.05f);
        float time = 0;
        for (const int& note : notes) {
            // The last note is told by its address, so `note` must stay a reference; a comparison
            // by value would also match an earlier note of the same pitch. The others last three
            // beats at most and so overlap the next: with beat 0.14 and ring 1.4 they get 0.42 s.
            sound.note(timbre, pitch_of(note),
                       {time, &note == &notes.back() ? ring : std::min(3 * beat, ring), 0.006f, 0.25f});
            time += beat;
        }
        return sound.echo(0.09f, 0.2f);
    };
}

// All three notes start at 0 and so form a chord. They last 1.3 s of the 1.8 s, which leaves half
// a second for the echo.
Sound horn() {
    Sound sound(1.8f);
    for (const int note : {55, 62, 67})
        sound.note(Timbre::Brass, pitch_of(note), {0, 1.3f, 0.05f, 0.22f});
    return sound.echo(0.17f, 0.25f);
}

Sound thud() {
    return Sound(0.35f)
        .note(Timbre::Pure, 150, {0, 0.25f, 0.002f, 0.8f}, 0.35f)
        .gust(1400, 300, {0, 0.12f, 0.001f, 0.5f});
}

Sound crumble() {
    Sound sound(1.3f);
    sound.gust(160, 70, {0, 1.2f, 0.03f, 0.5f});
    for (int stone = 0; stone < 14; ++stone) {
        // The second hash input keeps a stone's pitch independent of its start time, which uses 0
        // there.
        const float pitch = 400 + 1200 * art::hash({stone, 1});
        sound.gust(pitch, 0.7f * pitch, {0.9f * art::hash({stone, 0}), 0.08f, 0.002f, 0.35f}, 0.6f);
    }
    return sound;
}

/// A hook that bites: a clack and a short metallic ring.
Sound hook_caught() {
    return Sound(0.4f)
        .gust(2400, 900, {0, 0.05f, 0.001f, 0.6f}, 0.8f)
        .note(Timbre::Bell, pitch_of(88), {0.01f, 0.25f, 0.002f, 0.2f});
}

Sound hooves() {
    Sound sound(0.7f);
    // Two pairs of beats, 0.11 s apart within a pair. The starting pitch sinks with time, from 800
    // to 677 at the last beat.
    for (const float time : {0.0f, 0.11f, 0.3f, 0.41f})
        sound.gust(800 - 300 * time, 500, {time, 0.07f, 0.001f, 0.5f}, 0.85f);
    return sound;
}

Sound footstep(std::uint32_t seed) {
    // One factor scales both the tone and the noise, so a step sounds lighter or heavier as a
    // whole.
    const float pitch = 0.85f + 0.3f * art::hash({0, 0}, seed);
    return Sound(0.16f)
        .seed(seed)
        .note(Timbre::Pure, 110 * pitch, {0, 0.08f, 0.002f, 0.22f}, 0.6f)
        .gust(900 * pitch, 450, {0, 0.12f, 0.003f, 0.14f});
}

Sound thunder(std::uint32_t seed) {
    Sound sound(5);
    sound.seed(seed).gust(1200, 150, {0, 0.7f, 0.01f, 0.4f});
    // With hashes up to 1, the last roll starts by 1.6 s and ends by 4.8 s, within the 5 s of the
    // sound.
    for (int roll = 0; roll < 5; ++roll)
        sound.gust(130, 45, {1.6f * art::hash({roll, 0}, seed), 3.2f, 0.2f, 0.35f});
    return sound;
}

Sound storm_wind(float pitch, float sharpness) {
    constexpr int seconds = 8;
    Sound sound(seconds);
    // A gust starts every second and lasts four, so from second 3 on four overlap and no gap is
    // heard between them. The hashes take no seed: all storms share one pattern of gusts and
    // differ in pitch and sharpness.
    for (int second = 0; second < seconds; ++second) {
        const float from = pitch * (0.7f + 0.6f * art::hash({second, 0}));
        sound.gust(from, pitch * (0.7f + 0.6f * art::hash({second, 1})), {static_cast<float>(second), 4, 1.3f, 0.2f},
                   sharpness);
    }
    return sound;
}

// The last number of each call is a kit id, not a FileDataID; the file behind it gets a fresh id.
void add_interface_kits(Content& content) {
    add_sound_kit(content, "interface/open.wav", jingle(Timbre::Pluck, {72, 79}, 0.05f, 0.16f), 850);
    add_sound_kit(content, "interface/close.wav", jingle(Timbre::Pluck, {79, 72}, 0.05f, 0.16f), 851);
    add_sound_kit(content, "interface/click.wav", jingle(Timbre::Pluck, {76}, 0.02f, 0.09f), 852);
    add_sound_kit(content, "interface/step.wav", jingle(Timbre::Pure, {84}, 0.01f, 0.045f), 1115);
    add_sound_kit(content, "interface/invitation.ogg", jingle(Timbre::Bell, {76, 81, 88}, 0.11f, 0.7f), 880);
    add_sound_kit(content, "interface/notice.ogg", jingle(Timbre::Bell, {81}, 0.02f, 0.5f), 18019);
    add_sound_kit(content, "interface/new_rank.ogg", jingle(Timbre::Bell, {72, 76, 79, 84, 88, 91, 96}, 0.08f, 1.4f),
                  31578);
}

void add_race_kits(Content& content) {
    add_sound_kit(content, "race/countdown.ogg", jingle(Timbre::Bell, {67}, 0.02f, 0.6f), 3081);
    add_sound_kit(content, "race/start.ogg", horn, 8459);
    add_sound_kit(content, "race/fall.ogg", jingle(Timbre::Pluck, {64, 60, 55}, 0.1f, 0.4f), 847);
    add_sound_kit(content, "race/split.ogg", jingle(Timbre::Bell, {79, 84}, 0.09f, 0.7f), 878);
    add_sound_kit(content, "race/victory.ogg", jingle(Timbre::Brass, {60, 64, 67, 72, 67, 72, 76}, 0.14f, 1.4f), 888);
    add_sound_kit(content, "race/summit.ogg", jingle(Timbre::Brass, {60, 67, 72}, 0.15f, 0.9f), 12891);
    add_sound_kit(content, "race/mount.ogg", hooves, 3429);
    add_sound_kit(content, "race/hit.wav", thud, 8332);
    add_sound_kit(content, "race/crumble.ogg", crumble, 633402);
    add_sound_kit(
        content, "race/jump_pad.ogg", [] { return Sound(0.6f).note(Timbre::Pluck, 170, {0, 0.5f, 0.01f, 0.4f}, 4); },
        259026);
    add_sound_kit(
        content, "race/hook.ogg", [] { return Sound(0.5f).gust(600, 2800, {0, 0.45f, 0.12f, 0.4f}, 0.7f); },
        halvoria::combat::hook_throw_sound);
    add_sound_kit(content, "race/hook_caught.wav", hook_caught, halvoria::combat::hook_caught_sound);
}

} // namespace

std::uint32_t add_sound_file(Content& content, const std::string& name, MakeSound make,
                             std::optional<std::uint32_t> file_id) {
    const std::uint32_t id = file_id ? *file_id : content.allocate(IdRange::Sounds);
    // Content receives a function instead of finished bytes, with its own copy of `make`. Any name
    // that does not end in ".wav" is encoded as Ogg.
    content.add(id, "sound/" + name,
                [make, is_wav = name.ends_with(".wav")] { return is_wav ? make().wav() : make().ogg(); });
    return id;
}

std::uint32_t add_sound_kit(Content& content, const std::string& name, MakeSound make,
                            std::optional<std::uint32_t> kit_id) {
    const std::uint32_t file = add_sound_file(content, name, std::move(make));
    // A fresh FileDataID lies above every kit that the game names, so it serves as the kit's id too.
    const std::uint32_t kit = kit_id.value_or(file);
    auto& tables = content.shared<TableSet>();
    tables.add("SoundKit", kit, {{"VolumeFloat", 0.9f}});
    // The kit's row holds no file; this second row links the two, and a kit needs both.
    tables.add("SoundKitEntry", {{"SoundKitID", kit}, {"FileDataID", file}});
    return kit;
}

void add_sounds(Content& content) {
    add_interface_kits(content);
    add_race_kits(content);
    for (const std::uint32_t id :
         {540121, 540145, 540149, 540151, 540164, 540172, 540181, 540198, 540109, 540125, 540154, 540204,
          540215, 540092, 540120, 540131, 540139, 540193, 540199, 540208, 540209, 540224, 540229})
        add_sound_file(content, fmt::format("footsteps/step_{}.wav", id), [id] { return footstep(id); }, id);
    for (const std::uint32_t id : {565712, 565974, 566202})
        add_sound_file(content, fmt::format("weather/thunder_{}.ogg", id), [id] { return thunder(id); }, id);
    add_sound_file(content, "weather/rainstorm.ogg", [] { return storm_wind(2400, 0.0f); }, 538982);
    add_sound_file(content, "weather/blizzard.ogg", [] { return storm_wind(700, 0.85f); }, 538984);
    add_sound_file(content, "weather/sandstorm.ogg", [] { return storm_wind(450, 0.4f); }, 538987);
}

} // namespace standin
