#include "race/display/race_display.hpp"
#include "race/display/race_display_systems.hpp"
#include "ui/kit.hpp"

#include <algorithm>
#include <limits>
#include <numeric>

namespace halvoria::hud {
namespace {

constexpr float track_length = 340.0f;
/// Half of a marker's dot stands below the point of its height.
constexpr float marker_drop = 6.0f;
/// Pixels between two markers at least, so that their names stay apart.
constexpr float marker_spacing = 15.0f;
/// The player's dot is 18 pixels high and its name is set larger, so the marker just above it keeps further off.
constexpr float above_player_spacing = 21.0f;

void spawn_marker(UiBuilder track, Entity entity, const race::Racer& racer) {
    const float size = racer.is_player ? 18.0f : 12.0f;
    const UiBuilder dot = track.node({.absolute = true,
                                      .left = 3.0f - size / 2.0f,
                                      .bottom = 0,
                                      .width = size,
                                      .height = size,
                                      .border = 2,
                                      .radius = std::numeric_limits<float>::max(),
                                      .fill = racer.is_player ? palette::off_white : Color::srgb(0.85f, 0.87f, 0.92f),
                                      .border_color = Color::black.with_alpha(0.7f),
                                      .pick = Pick::Ignore});
    dot.with(AltitudeMarker{entity});
    const UiBuilder name =
        dot.node({.absolute = true, .left = size + 6.0f, .top = -3, .pick = Pick::Ignore})
            .text(racer.name, over_scene(body_text(racer.is_player ? 14.0f : 12.0f,
                                                   racer.is_player ? palette::cyan : palette::grey_blue)));
    // The language may change in the pause menu; the player's name is a word of the interface, the others' are names.
    if (racer.is_player) name.with(PadWords{.key = std::string(race::player_name_key)});
}

} // namespace

std::vector<float> marker_offsets(std::span<const float> heights, float climb, std::optional<std::size_t> player) {
    const float span = std::max(climb, 1.0f);
    std::vector<float> keys;
    for (const float height : heights)
        keys.push_back(std::clamp(height / span, 0.0f, 1.0f) * track_length - marker_drop);
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<float> offsets(keys.size());
    float below = -std::numeric_limits<float>::infinity();
    float spacing = marker_spacing;
    for (const std::size_t index : order) {
        below = std::max(keys[index], below + spacing);
        offsets[index] = below;
        spacing = index == player ? above_player_spacing : marker_spacing;
    }
    return offsets;
}

void altitude_track_update(Query<Entity, With<AltitudeTrack>> tracks, Query<const AltitudeMarker> markers,
                           Query<Entity, const race::Racer, Added<race::Racer>> added, Commands commands) {
    const std::vector<Entity> found = tracks.entities();
    if (found.empty()) return;
    std::vector<Entity> followed;
    for (auto [marker] : markers)
        followed.push_back(marker.racer);
    std::vector<std::pair<Entity, const race::Racer*>> fresh;
    for (const Entity entity : added.entities()) {
        if (std::ranges::find(followed, entity) != followed.end()) continue;
        auto [_, racer] = *added.get(entity);
        fresh.emplace_back(entity, &racer);
    }
    // The player's dot comes last, so that it is drawn over the others.
    std::ranges::stable_sort(fresh, {}, [](const auto& entry) { return entry.second->is_player; });
    const UiBuilder track(commands, found.front());
    for (const auto& [entity, racer] : fresh)
        spawn_marker(track, entity, *racer);
}

} // namespace halvoria::hud
