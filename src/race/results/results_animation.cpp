/*
 * Moves the results screen after it is built. The rating counter and the rank bar are worked out
 * afresh each frame from the time since ResultsShown, whereas confetti is stepped by the frame's
 * duration and keeps its state in its Confetti and Style components. confetti_burst only makes
 * starting values; the pieces get their corner when they are spawned, and fly moves them from
 * there.
 */
#include "base/i18n.hpp"
#include "base/ranks.hpp"
#include "race/results/results.hpp"
#include "race/results/results_systems.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/random.hpp"
#include "veldra-engine/window/window.hpp"

#include <algorithm>
#include <cmath>

namespace halvoria::results {
namespace {

/// The count waits for the card to settle, then runs for a second and a half.
constexpr float count_delay = 0.6f;
constexpr float count_seconds = 1.5f;

/// Pixels per second squared, downwards.
constexpr float gravity = 900.0f;
/// Of the speed kept per sixtieth of a second.
constexpr float drag = 0.985f;
/// Seconds fully shown, then seconds of fading.
constexpr float confetti_shown = 3.0f;
constexpr float confetti_fade = 1.5f;
/// A piece this far below the screen is out of sight for good.
constexpr float below_screen = 40.0f;

constexpr std::array<Color, 6> confetti_colours{
    Color::srgb(0.949f, 0.965f, 1.0f), Color::srgb(0.96f, 0.42f, 0.36f), Color::srgb(0.45f, 0.88f, 0.48f),
    Color::srgb(0.35f, 0.65f, 0.95f),  Color::srgb(0.85f, 0.55f, 0.95f), Color::white,
};

// A percentage is taken of the whole: 100 percent of 1080 is 1080. Pieces start out with
// percentages and hold pixels once they have moved.
float pixels(Length length, float whole) {
    switch (length.unit) {
    case Length::Unit::Pixels: return length.value;
    case Length::Unit::Percent: return length.value / 100.0f * whole;
    case Length::Unit::Auto: return 0.0f;
    }
    return 0.0f;
}

} // namespace

std::int32_t counted_rating(std::int32_t before, std::int32_t after, float seconds) {
    // Stays at 0 for the first 0.6 seconds and at 1 from 2.1 on, so the count begins and ends on
    // the two ratings.
    const float p = std::clamp((seconds - count_delay) / count_seconds, 0.0f, 1.0f);
    // Fast at first, then slowing. From 1500 to 1540 at 1.35 seconds, p is 0.5, eased is 0.875 and
    // 1535 is shown.
    const float eased = 1.0f - (1.0f - p) * (1.0f - p) * (1.0f - p);
    return round_to<std::int32_t>(static_cast<double>(before) +
                                  (static_cast<double>(after) - static_cast<double>(before)) * eased);
}

std::vector<ConfettiPiece> confetti_burst(float at) {
    // The lowest bit keeps the generator off zero, where it would be stuck. Reordering the draws
    // below changes the burst that a given time produces.
    Xorshift32 rng{saturate_cast<std::uint32_t>(at * 1000.0f) | 1u};
    std::vector<ConfettiPiece> pieces;
    pieces.reserve(confetti_count);
    for (std::size_t k = 0; k < confetti_count; ++k) {
        const float speed = 700.0f + 700.0f * rng.unit();
        const float launch = (55.0f + 30.0f * rng.unit()) * pi / 180.0f;
        const float age = -0.6f * rng.unit();
        const float width = 7.0f + 6.0f * rng.unit();
        const float height = 4.0f + 6.0f * rng.unit();
        // The cap keeps the index within the six colours should the product reach 6. Both numbers
        // must follow the table's size.
        const Color colour = confetti_colours[std::min<std::size_t>(static_cast<std::size_t>(6.0f * rng.unit()), 5)];
        const float spin = 16.0f * (rng.unit() - 0.5f);
        const float angle = 6.0f * rng.unit();
        const bool from_right = k % 2 == 1;
        // At 1000 pixels per second and 60 degrees this is 500 across and 866 up; the sign sends
        // the piece inwards from either corner.
        const float across = std::cos(launch) * speed;
        pieces.push_back({.motion = {.velocity = {from_right ? -across : across, -std::sin(launch) * speed},
                                     .spin = spin,
                                     .angle = angle,
                                     .age = age},
                          .from_right = from_right,
                          .size = {width, height},
                          .colour = colour});
    }
    return pieces;
}

bool fly(Confetti& piece, Vec2& position, float dt, float height) {
    piece.age += dt;
    if (piece.age < 0.0f) return true;
    // Tests the position before this step. Only sinking pieces count, so one still rising isn't
    // dropped for being low.
    const bool fallen_out = position.y > height + below_screen && piece.velocity.y > 0.0f;
    piece.velocity.y += gravity * dt;
    // The exponent makes drag independent of the frame rate: one step of 1/30 second slows by
    // 0.985 squared, as two of 1/60 do.
    piece.velocity *= std::pow(drag, 60.0f * dt);
    position += piece.velocity * dt;
    piece.angle += piece.spin * dt;
    return piece.age <= confetti_shown + confetti_fade && !fallen_out;
}

void results_animation(Query<Text, With<RatingCounter>> counters, Query<Style, With<RankFill>> fills,
                       Query<Entity, Confetti, Style> confetti, Commands commands, const ResultsShown* shown,
                       const race::RaceResult* result, const RealClock& clock, const Window& window,
                       const UiScale* scale) {
    if (!shown || !result) return;
    const std::int32_t rating =
        counted_rating(result->rating_before, result->rating_after, clock.elapsed() - shown->at);
    const std::string counter_text = translate("results-fame", {{"n", rating}});
    for (auto [text] : counters)
        if (text.value != counter_text) text.value = counter_text;
    const Length fill = percent(100.0f * profile::rank_fraction(rating));
    for (auto [style] : fills)
        style.width = fill;

    // Nodes are placed in logical pixels, which the interface scale enlarges once more.
    const Vec2 screen = window.logical_size() / (scale ? scale->factor : 1.0f);
    const float dt = clock.delta();
    for (auto [entity, piece, style] : confetti) {
        // A waiting piece keeps its percentages, so its corner follows a resized window until it
        // launches.
        if (piece.age + dt < 0.0f) {
            piece.age += dt;
            continue;
        }
        Vec2 position{pixels(style.left, screen.x), pixels(style.top, screen.y)};
        if (!fly(piece, position, dt, screen.y)) {
            commands.despawn(entity);
            continue;
        }
        style.left = position.x;
        style.top = position.y;
        style.rotation = piece.angle;
        // Opaque up to an age of 3 seconds, half faded at 3.75 and gone at 4.5, after which fly
        // ends the piece.
        style.fill = style.fill.with_alpha(std::clamp(1.0f - (piece.age - confetti_shown) / confetti_fade, 0.0f, 1.0f));
    }
}

} // namespace halvoria::results
