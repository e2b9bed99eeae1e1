#include "ui/pad/focus_rules.hpp"

#include "veldra-base/numbers.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

namespace halvoria {
namespace {

/// Logical pixels that a candidate's centre must lie ahead of the focus's.
constexpr float least_advance = 1.0f;
/// Of the smaller size along the move: how far a candidate may overlap the focus and still lie ahead.
constexpr float overlap_allowance = 0.5f;
/// Per logical pixel of the centres' offset across the move.
constexpr float offset_weight = 0.15f;
/// Per logical pixel of gap across the move: a button in line wins over a nearer one beside the line.
constexpr float separation_weight = 3.0f;
/// Of a stick's full travel.
constexpr float stick_threshold = 0.55f;

/// The candidate with the smallest key; of equals, the earlier. `key` gives nothing for a candidate that is out.
template <class Key>
std::optional<std::size_t> smallest(std::span<const PadCandidate> candidates, Key key) {
    using Value = typename std::invoke_result_t<Key, const PadCandidate&>::value_type;
    std::optional<std::pair<std::size_t, Value>> best;
    for (std::size_t index = 0; index < candidates.size(); ++index) {
        auto candidate_key = key(candidates[index]);
        if (candidate_key && (!best || *candidate_key < best->second)) best.emplace(index, *std::move(candidate_key));
    }
    return best ? std::optional(best->first) : std::nullopt;
}

struct Move {
    /// Across the move, the lengths along it.
    float gap;
    float separation;
    float offset;
    float advance;
    float smaller_size;
};

Move measure(const Rect& from, const Rect& to, IVec2 direction) {
    const Vec2 d = to.center() - from.center();
    const bool horizontal = direction.x != 0;
    const int axis = horizontal ? 0 : 1;
    const int across = 1 - axis;
    const float gap = direction[axis] > 0 ? to.min[axis] - from.max[axis] : from.min[axis] - to.max[axis];
    return {.gap = gap,
            .separation = std::max(from.min[across], to.min[across]) - std::min(from.max[across], to.max[across]),
            .offset = std::abs(d[across]),
            .advance = dot(d, Vec2(direction)),
            .smaller_size = std::min(from.size()[axis], to.size()[axis])};
}

} // namespace

std::optional<std::size_t> nearest_with(std::span<const PadCandidate> candidates, const Action& action, Vec2 point) {
    return smallest(candidates, [&](const PadCandidate& candidate) {
        return candidate.action == action ? std::optional(distance(candidate.rect.center(), point)) : std::nullopt;
    });
}

std::optional<std::size_t> first_focus(std::span<const PadCandidate> candidates) {
    if (candidates.empty()) return std::nullopt;
    // A notice stacked over the screen would otherwise take the focus from the screen's own first button. One that asks
    // a question, with a primary answer of its own such as sending a crash report, still takes it: A answers it before
    // the screen goes on underneath it.
    const bool only_aside = std::ranges::all_of(candidates, &PadCandidate::aside);
    const auto counts = [&](const PadCandidate& candidate) {
        return only_aside || !candidate.aside || candidate.primary;
    };
    int top_layer = std::numeric_limits<int>::min();
    for (const PadCandidate& candidate : candidates)
        if (counts(candidate)) top_layer = std::max(top_layer, candidate.layer);
    const auto top_left_of = [&](auto belongs) {
        return smallest(candidates, [&](const PadCandidate& candidate) -> std::optional<std::pair<int, int>> {
            if (!counts(candidate) || candidate.layer != top_layer || !belongs(candidate)) return std::nullopt;
            return std::pair{round_to<int>(candidate.rect.min.y / focus_row_height),
                             saturate_cast<int>(candidate.rect.min.x)};
        });
    };
    if (const auto primary = top_left_of([](const PadCandidate& c) { return c.primary; })) return primary;
    if (const auto preferred = top_left_of([](const PadCandidate& c) { return c.preferred; })) return preferred;
    return top_left_of([](const PadCandidate&) { return true; });
}

std::optional<std::size_t> look_alike(std::span<const PadCandidate> candidates, const FocusSlot& lost) {
    const float tolerance = look_alike_size_tolerance * std::max(lost.rect.width(), lost.rect.height());
    for (std::size_t index = 0; index < candidates.size(); ++index) {
        const PadCandidate& candidate = candidates[index];
        const Vec2 size_change = glm::abs(candidate.rect.size() - lost.rect.size());
        if (candidate.layer == lost.layer &&
            distance(candidate.rect.center(), lost.rect.center()) <= look_alike_distance && size_change.x < tolerance &&
            size_change.y < tolerance) {
            return index;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> next_in_direction(std::span<const PadCandidate> candidates, const PadCandidate& from,
                                             IVec2 direction) {
    return smallest(candidates, [&](const PadCandidate& candidate) -> std::optional<float> {
        if (candidate.node == from.node) return std::nullopt;
        const Move move = measure(from.rect, candidate.rect, direction);
        if (move.advance <= least_advance || move.gap < -overlap_allowance * move.smaller_size) return std::nullopt;
        return offset_weight * move.offset + separation_weight * std::max(move.separation, 0.0f) +
               std::max(move.gap, 0.0f);
    });
}

std::optional<IVec2> stick_direction(Vec2 stick) {
    if (length(stick) <= stick_threshold) return std::nullopt;
    if (std::abs(stick.x) > std::abs(stick.y)) return IVec2(stick.x > 0 ? 1 : -1, 0);
    // The stick's up is positive, the screen's down.
    return IVec2(0, stick.y > 0 ? -1 : 1);
}

std::optional<Action> wanted_after(const Action& action) {
    if (action.kind == Action::LobbyPick) return Action(Action::JoinLobby, action.value);
    if (action.kind == Action::Community && action.community.kind == CommunityAction::Open) {
        return Action(CommunityAction::Play);
    }
    return std::nullopt;
}

void remember(std::vector<std::pair<Action, Vec2>>& history, const FocusSlot& gone) {
    history.emplace_back(gone.action, gone.rect.center());
    if (history.size() > history_length) history.erase(history.begin());
}

} // namespace halvoria
