#pragma once

namespace veldra {
class App;
}

namespace veldra::render {

/// Component of a camera: the music and ambience of the zone that it is in are played.
struct ZoneAudio {};

struct ZoneAudioPlugin {
    void build(App& app);
};

} // namespace veldra::render
