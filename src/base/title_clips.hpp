#pragma once

#include "base/prelude.hpp"
#include "veldra-base/bytes.hpp"
#include "veldra-base/math.hpp"
#include "veldra-engine/app/run_mode.hpp"
#include "veldra-engine/assets/handle.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace veldra {
struct Image;
}

namespace halvoria {

/// One finished clip frame and the place of its capture in the take.
struct EncodedFrame {
    std::uint64_t number = 0;
    Bytes jpeg;
};

/// What a take's captures become. Screenshot observers and encoding tasks fill it off the main schedule, so each
/// list is held only for an append, a length read or a swap. A take has its own, so that late frames of a take that
/// was cut off never reach the next one.
struct TakeFrames {
    std::mutex captured_lock;
    /// Read-backs of the capture target, 4 bytes (R, G, B, A) a pixel, waiting to be numbered.
    std::vector<Bytes> captured;
    std::mutex encoded_lock;
    std::vector<EncodedFrame> encoded;

    void add_capture(Bytes pixels) {
        const std::scoped_lock lock(captured_lock);
        captured.push_back(std::move(pixels));
    }

    std::vector<Bytes> take_captures() {
        const std::scoped_lock lock(captured_lock);
        return std::exchange(captured, {});
    }

    void add_encoded(EncodedFrame frame) {
        const std::scoped_lock lock(encoded_lock);
        encoded.push_back(std::move(frame));
    }

    std::size_t encoded_count() {
        const std::scoped_lock lock(encoded_lock);
        return encoded.size();
    }

    std::vector<EncodedFrame> take_encoded() {
        const std::scoped_lock lock(encoded_lock);
        return std::exchange(encoded, {});
    }
};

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
        std::shared_ptr<TakeFrames> frames = std::make_shared<TakeFrames>();
    };

    /// Which clip frame the poster holds for the menu's scene picture, and how long that clip has played.
    struct Display {
        bool shown = false;
        std::size_t slot = 0;
        std::size_t frame = 0;
        /// Seconds.
        float clock = 0.0f;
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
    Display display{};

    bool all_filled() const {
        for (const auto& slot : slots)
            if (slot.empty()) return false;
        return true;
    }
};

/// Filming needs drawn frames, so a run that draws none films no clip and waits for none, as does one that
/// `HALVORIA_NO_FILM` asks not to film.
bool filming_off(const RunMode& run);

} // namespace halvoria
