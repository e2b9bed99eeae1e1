/*
 * Gives the share of course pieces that have an answer, where a failed piece counts like a spawned
 * one: 3 spawned and 1 failed of 8 give 0.5.
 */
#include "course/course_readiness.hpp"

namespace halvoria::menu {

float built_fraction(const PieceAnswers& pieces) {
    std::size_t total = 0;
    std::size_t answered = 0;
    for (auto [spawned, failed] : pieces) {
        ++total;
        if (spawned || failed) ++answered;
    }
    // No pieces at all reads as nothing built, not as finished.
    if (total == 0) return 0.0f;
    return static_cast<float>(answered) / static_cast<float>(total);
}

} // namespace halvoria::menu
