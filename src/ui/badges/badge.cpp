/*
 * Loads the rank pictures in a task and keeps badge nodes up to date with them, their glow and
 * their ring colour. The Badges resource is the link: load_badges fills its slots during Update,
 * and badge_look copies from them to the nodes in PostUpdate. A badge may therefore be built
 * before its picture exists and receives it in a later frame. Independently of that, pop_badges
 * drives the size of nodes with a BadgePop.
 */
#include "ui/badges/badge.hpp"

#include "veldra-base/log.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-render/models/install.hpp"
#include "veldra-render/models/texture.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace halvoria::badge {
namespace {

constexpr Logger logger{"halvoria::badge"};

/// Seconds from nothing to the full size.
constexpr float pop_seconds = 0.7f;
/// The first quarter of a pop shows nothing, so that the badge lands after the card has settled.
constexpr float pop_wait = 0.25f;

/// Glow of the first rank that has one: Peak Hunter.
constexpr std::size_t first_glowing_tier = 4;
constexpr std::size_t legend_tier = 6;

struct GlowShape {
    float spread;
    float blur;
};
// The choice goes by RankBadge::small: a 47 pixel badge gets blur 6, a 48 pixel one blur 18 and
// spread 2.
constexpr GlowShape small_glow{0.0f, 6.0f};
constexpr GlowShape large_glow{2.0f, 18.0f};

// Runs inside the task. A texture that fails to load is logged and skipped, so the result can have
// gaps, and each picture carries its rank and size class instead of relying on its position.
std::vector<BadgePicture> load_badge_pictures(const render::Install& install) {
    std::vector<BadgePicture> pictures;
    for (std::size_t rank = 0; rank < rank_count; ++rank) {
        for (const bool small : {false, true}) {
            // Rank 3 has its large picture at 2023043 + 6 = 2023049 and its small one at 2023050.
            const auto file = static_cast<std::uint32_t>(first_badge_file + 2 * rank + (small ? 1 : 0));
            auto texture = render::load_blp_cached(install.storage(), install.texture_cache, file);
            if (!texture) {
                logger.warn("rank badge {}: {}", file, texture.error().text());
                continue;
            }
            pictures.push_back({rank, small, render::texture_to_image(*texture)});
        }
    }
    return pictures;
}

// Called each frame: it starts the task once an install is there, returns early while the task is
// running, and stores the pictures in the frame that finds it done.
void load_badges(Mut<Badges> loaded, const render::Install* install, Mut<Assets<Image>> images) {
    // The flag stays set after the task is reset below; without it the next frame would load
    // everything again.
    if (install && !loaded->started) {
        Badges& badges = loaded.edit();
        badges.started = true;
        // The task captures its own copy of the Install, since it can outlast this call and must
        // not depend on the pointer.
        badges.task = spawn_task([install = *install] { return load_badge_pictures(install); });
    }
    if (!loaded->task) return;
    Badges& badges = loaded.edit();
    auto pictures = badges.task->poll();
    if (!pictures) return;
    badges.task.reset();
    for (BadgePicture& picture : *pictures) {
        auto& slot = picture.small ? badges.small_pictures[picture.rank] : badges.pictures[picture.rank];
        slot = images.edit().add(std::move(picture.image));
    }
}

// A missing small picture falls back to the large one, but not the other way round. The result is
// a reference into the Badges, and it may be empty while loading or after a failed load.
const std::optional<Handle<Image>>& picture_of(const Badges& badges, const RankBadge& badge) {
    const std::size_t tier = std::min(badge.tier, rank_count - 1);
    if (badge.small && badges.small_pictures[tier]) return badges.small_pictures[tier];
    return badges.pictures[tier];
}

void badge_look(Query<const RankBadge, ImageNode, Style> nodes, const Badges& badges, const RealClock& clock) {
    const float now = clock.elapsed();
    for (auto [badge, image, style] : nodes) {
        if (const auto& picture = picture_of(badges, badge); picture && image.image != *picture) {
            image.image = *picture;
            image.tint = Color::white;
        }
        const GlowShape shape = badge.small ? small_glow : large_glow;
        const Color glow = badge.colour.with_alpha(std::clamp(badge_glow(badge.tier, now), 0.0f, 1.0f));
        // Only the colour is compared, so a steady glow is written once and a pulsing one whenever
        // its alpha has moved.
        if (style.shadow.color != glow) style.shadow = {.blur = shape.blur, .spread = shape.spread, .color = glow};
        if (badge.tier == legend_tier) style.border_color = ring_colour(badge.tier, badge.colour, now);
    }
}

void pop_badges(Query<BadgePop, Style> badges, const RealClock& clock) {
    for (auto [pop, style] : badges) {
        // A finished pop no longer touches the style, so the node's size can be set elsewhere
        // afterwards.
        if (pop.progress >= 1.0f) continue;
        pop.progress = std::min(pop.progress + clock.delta() / pop_seconds, 1.0f);
        style.width = style.height = pop_scale(pop.progress) * pop.size;
    }
}

} // namespace

// The ring grows with the badge within limits: 22 pixels give a border of 1, 44 give 2, and from
// 66 on it stays at 3.
UiBuilder rank_badge(UiBuilder parent, const profile::Rank& rank, float size) {
    const float border = std::clamp(size / 22.0f, 1.0f, 3.0f);
    return parent
        .node({.width = size,
               .height = size,
               .shrink = 0,
               .border = border,
               .radius = fully_round,
               .border_color = rank.color,
               .shadow = {.color = Color::transparent},
               .pick = Pick::Ignore})
        .with(ImageNode{}, RankBadge{.tier = std::min(rank.index, rank_count - 1),
                                     .colour = rank.color,
                                     .small = size < small_badge_size});
}

// Tier 5 swings between 0.20 and 0.90, and the legend tier between 0.50 and 1.00, so the results
// stay within 0 to 1.
float badge_glow(std::size_t tier, float seconds) {
    if (tier < first_glowing_tier) return 0.0f;
    if (tier == first_glowing_tier) return 0.55f;
    if (tier < legend_tier) return 0.55f + 0.35f * std::sin(2.2f * seconds);
    return 0.75f + 0.25f * std::sin(3.0f * seconds);
}

Color ring_colour(std::size_t tier, Color colour, float seconds) {
    if (tier != legend_tier) return colour;
    // The share of white runs from 0 to 0.7; at its peak a channel of 0.5 becomes 0.5 + 0.5 * 0.7
    // = 0.85.
    const float white = 0.7f * (0.5f + 0.5f * std::sin(4.0f * seconds));
    return Color::srgb(colour.r + (1 - colour.r) * white, colour.g + (1 - colour.g) * white,
                       colour.b + (1 - colour.b) * white);
}

float pop_scale(float progress) {
    // x stays at -1 during the wait and then runs to 0. The cubic is 0 at -1 and 1 at 0, with a
    // peak of about 1.1 near x = -0.42, which is a progress of about 0.69. The max only catches
    // rounding below zero.
    const float x = std::clamp((progress - pop_wait) / (1.0f - pop_wait), 0.0f, 1.0f) - 1.0f;
    return std::max(1.0f + 2.70158f * x * x * x + 1.70158f * x * x, 0.0f);
}

void BadgePlugin::build(App& app) {
    app.insert_resource(Badges{});
    app.add(Update, group(load_badges, pop_badges));
    // Runs before the UiContent stage so that pictures stored during Update reach the nodes in the
    // same frame.
    app.add(PostUpdate, group(badge_look).before(Stage::UiContent));
}

} // namespace halvoria::badge
