#pragma once

#include "veldra-render/actors/cinematic/shot.hpp"

namespace veldra {
class App;
}

namespace veldra::render {

/// Component of a camera: it plays a film, and its `OrbitCamera` rests meanwhile. The component is removed at the
/// film's end; removing it earlier gives the camera back just the same.
struct Cinematic {
    /// What a film that has begun holds on to.
    struct Playback {
        /// Films the outgoing shot of a dissolve into a picture that is laid over the camera's own.
        struct CrossFade {
            Entity camera;
            Entity view;
        };

        std::vector<ShotState> states;
        /// The black node for fades.
        Entity overlay;
        std::optional<CrossFade> cross{};
        float saved_fov = 0.0f;
        std::optional<bool> saved_orbit_input{};
    };

    std::vector<Shot> shots{};
    /// Seconds of the film that have passed.
    float elapsed = 0.0f;
    /// The `OrbitCamera` goes on from the last pose, instead of from its own.
    bool hand_over = false;
    std::optional<Playback> playback{};
};

/// Component of the nodes that a film lays over the picture.
struct CinematicOverlay {};
/// Component of the second camera of a dissolve.
struct CrossCamera {};

struct CinematicPlugin {
    void build(App& app);
};

} // namespace veldra::render
