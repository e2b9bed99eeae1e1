/*
 * Steps both clocks, the game clock by zero seconds while paused.
 */
#include "veldra-engine/time/clocks.hpp"

namespace veldra {

void RealClock::advance(double seconds) {
    step(seconds);
    ++begun_frames_;
}

void GameClock::advance(double seconds) {
    step(paused_ ? 0.0 : seconds);
}

} // namespace veldra
