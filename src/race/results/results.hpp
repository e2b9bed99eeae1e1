#pragma once

#include "base/prelude.hpp"
#include "race/race_result.hpp"
#include "veldra-base/math.hpp"
#include "veldra-engine/app/app.hpp"
#include "veldra-engine/render/color.hpp"
#include "veldra-engine/ui/style.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The screen at a race's end, its animations and the panel of online ratings.
namespace halvoria::results {

/// Resource: the real-time second at which the results screen was built. Its animations are timed from it.
struct ResultsShown {
    float at = 0.0f;
};

/// Component of a piece of confetti. Pixels and seconds; y points down the screen.
struct Confetti {
    Vec2 velocity{0.0f};
    /// Radians per second, and radians.
    float spin = 0.0f;
    float angle = 0.0f;
    /// Below 0 the piece waits at its corner.
    float age = 0.0f;
};

/// Component: the text that counts the rating up or down.
struct RatingCounter {};
/// Component: the fill of the bar towards the next rank.
struct RankFill {};
/// Component: the root of the panel of online ratings after a group race.
struct OnlineRankPanel {};

/// A card at the screen's right, beside its own content, for what the online service says about the race.
Style side_card();

struct Headline {
    std::string_view title_key;
    std::string_view sub_key;
    bool celebrate = false;
};

/// The big line of the screen, its sub line, and whether confetti flies.
Headline headline_of(const race::RaceResult& result);

struct NewsItem {
    std::string text;
    Color colour;
};

/// What the race earned, in the order in which the chips show it.
std::vector<NewsItem> news_of(const race::RaceResult& result);

/// "+12", "+0", "-7".
std::string signed_change(std::int32_t change);

/// The number that the counter shows, `seconds` after the screen was built.
std::int32_t counted_rating(std::int32_t before, std::int32_t after, float seconds);

struct ConfettiPiece {
    Confetti motion;
    /// From the lower left corner for an even piece, from the lower right for an odd one.
    bool from_right = false;
    Vec2 size{0.0f};
    Color colour;
};

inline constexpr std::size_t confetti_count = 140;

/// The same real-time millisecond gives the same burst.
std::vector<ConfettiPiece> confetti_burst(float at);

/// One frame of flight. False when the piece is done and goes: too old, or fallen below a screen `height` pixels
/// high.
bool fly(Confetti& piece, Vec2& position, float dt, float height);

/// Builds the results screen on entering `Results`, animates it, and shows the online ratings of a group race.
struct ResultsScreenPlugin {
    void build(App& app);
};

} // namespace halvoria::results
