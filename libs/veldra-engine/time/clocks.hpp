#pragma once

#include <cstdint>

namespace veldra {

/// Time as a frame sees it: it stands still while the frame runs.
class FrameClock {
public:
    /// Seconds since the previous frame.
    float delta() const { return delta_; }
    /// Seconds since the start.
    float elapsed() const { return static_cast<float>(elapsed_); }
    /// The same, for differences that must stay exact after hours.
    double elapsed_exact() const { return elapsed_; }

protected:
    void step(double seconds) {
        delta_ = static_cast<float>(seconds);
        elapsed_ += seconds;
    }

private:
    float delta_ = 0.0f;
    double elapsed_ = 0.0;
};

/// Resource: time that no pause stops, for menus and overlays.
class RealClock : public FrameClock {
public:
    /// Frames completed before the running one.
    std::uint64_t frame() const { return begun_frames_ == 0 ? 0 : begun_frames_ - 1; }

    void advance(double seconds);

private:
    std::uint64_t begun_frames_ = 0;
};

/// Resource: the time of the simulation.
class GameClock : public FrameClock {
public:
    /// Seconds that one frame may take of game time. Higher, and a hitch carries racers through walls.
    static constexpr double longest_step = 0.25;

    /// From the next frame on, `delta` is zero.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool is_paused() const { return paused_; }

    void advance(double seconds);

private:
    bool paused_ = false;
};

/// Resource: the UTC time at which the frame began.
struct WallClock {
    /// Seconds since 1970-01-01.
    double unix_seconds = 0.0;
    /// Of the time since the frame before began, the seconds that the app slept to keep an unseen game's pace: idle
    /// time, not the frame's work.
    double paced_seconds = 0.0;
};

} // namespace veldra
