#include "base/ranks.hpp"

#include "base/i18n.hpp"
#include "veldra-base/numbers.hpp"

#include <cmath>

namespace halvoria::profile {
namespace {

/// The most that one duel can win or lose.
constexpr float duel_stake = 24.0f;
/// The lead in rating that makes a win ten times as likely as a loss.
constexpr float tenfold_lead = 400.0f;
/// The first rank has no lower end, so its progress is measured from here.
constexpr std::int32_t first_rank_floor = 1000;

} // namespace

std::string bracket_name(std::uint32_t runners) {
    return runners == 2 ? translate("bracket-duel") : translate("bracket-n", {{"n", runners}});
}

std::int32_t rating_change(std::span<const std::int32_t> ratings, std::size_t own_place,
                           std::span<const std::size_t> rival_places) {
    float sum = 0.0f;
    for (std::size_t rival = 0; rival + 1 < ratings.size() && rival < rival_places.size(); ++rival) {
        const auto rivals_lead = static_cast<float>(std::int64_t{ratings[rival + 1]} - ratings.front());
        const float expected = 1.0f / (1.0f + std::pow(10.0f, rivals_lead / tenfold_lead));
        const float score = own_place < rival_places[rival] ? 1.0f : 0.0f;
        sum += duel_stake * (score - expected);
    }
    return round_to<std::int32_t>(sum);
}

std::int32_t changed_rating(std::int32_t rating, std::int32_t change) {
    return std::max(saturating_add(rating, change), 0);
}

std::string Rank::title() const {
    return named("rank", name);
}

const Rank& rank_of(std::int32_t rating) {
    return *std::prev(std::ranges::upper_bound(all_ranks, rating, {}, &Rank::min));
}

const Rank* next_rank(const Rank& rank) {
    return rank.index + 1 < all_ranks.size() ? &all_ranks[rank.index + 1] : nullptr;
}

float rank_fraction(std::int32_t rating) {
    const Rank& rank = rank_of(rating);
    const Rank* next = next_rank(rank);
    if (!next) return 1.0f;
    const std::int32_t floor = std::max(rank.min, first_rank_floor);
    return static_cast<float>(std::max(rating, floor) - floor) / static_cast<float>(next->min - floor);
}

} // namespace halvoria::profile
