#pragma once

#include "shell/prelude.hpp"
#include "veldra-base/bytes.hpp"
#include "veldra-base/math.hpp"
#include "veldra-engine/assets/handle.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace veldra {
struct Image;
}

namespace halvoria {

/// Resource: the short films of the modes that the menu shows, and how far their filming has come.
struct TitleClips {
    /// The filming of one clip. Times are seconds of game time since it began.
    struct Take {
        std::size_t slot = 0;
        /// The number that the next captured frame gets.
        std::size_t frames_numbered = 0;
        /// The camera's smoothed place and aim, once `camera_placed`.
        bool camera_placed = false;
        Vec3 camera_position{0.0f};
        Vec3 focus{0.0f};
        float elapsed = 0.0f;
        float next_capture = 2.0f;
        float end = 11.0f;
    };

    /// The JPEG frames of Wettkampf, Endlos and Solo; none for a clip that is still missing.
    std::array<std::vector<Bytes>, 3> slots{};
    /// Holds the frame that the menu shows.
    Handle<Image> poster{};
    /// What the game camera draws into during a take.
    Handle<Image> capture_target{};
    std::optional<Take> take{};
    bool cache_consulted = false;
    /// Nothing is left to film.
    bool done = false;
};

} // namespace halvoria
