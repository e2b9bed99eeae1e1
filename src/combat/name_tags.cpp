#include "combat/name_tags.hpp"

#include "veldra-base/environment.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>

namespace halvoria::combat {

namespace {

constexpr float tag_width = 160.0f;
/// Logical pixels from the head's point to the label's top left.
constexpr Vec2 tag_anchor{tag_width / 2.0f, 22.0f};
constexpr float tag_text_size = 13.0f;
/// Metres above a racer's feet, and above a creature's.
constexpr float head_height = 2.5f;
constexpr float creature_head_height = 1.6f;
/// Beyond this a tag is not worth reading, in metres.
constexpr float tag_range = 50.0f;
/// Behind the interface roots, which stand at 0: a rival running past the clock, the place card or the ability bar
/// passes under them, as the world does, and does not cover them with its name.
constexpr int tag_layer = -1;

constexpr Color tag_color = Color::srgb(0.949f, 0.965f, 1.0f);
constexpr Color target_tag_color = Color::srgb(1.0f, 0.3f, 0.25f);
constexpr TextShadow tag_shadow{.offset = Vec2(1.5f), .color = Color::srgb(0.043f, 0.063f, 0.149f, 0.85f)};

void spawn_tag(Commands commands, Entity racer, const std::string& name) {
    // Centred in its box, so that the name stands over the head however long it is; clicks go through to the racers.
    commands
        .spawn(
            RacerTag{racer},
            Style{
                .absolute = true, .width = tag_width, .justify = Justify::Center, .z = tag_layer, .pick = Pick::Ignore})
        .with_child(TagName{}, Text{.value = name,
                                    .style = {.size = tag_text_size,
                                              .color = tag_color,
                                              .align = TextAlign::Center,
                                              .wrap = TextWrap::None,
                                              .shadow = tag_shadow}});
}

/// A tag that found a place on the screen this frame, in logical pixels.
struct PlacedTag {
    Entity tag;
    float away = 0.0f;
    bool targeted = false;
    Rect rect;
};

/// Logical pixels kept free around a name, so that it never runs into another text.
constexpr float tag_gap = 6.0f;

/// The name's own box: as laid out last frame, or guessed from its length before its first layout.
Vec2 text_extent(const std::string& value, const ComputedNode* node) {
    if (node && node->size.x > 0.0f) return node->logical_size();
    constexpr float glyph_width = 0.6f * tag_text_size;
    constexpr float line_height = 1.3f * tag_text_size;
    return {glyph_width * static_cast<float>(decode_utf8(value).size()), line_height};
}

/// A card, a slot or a key cap of the interface drawn over the tags: the name would show through its translucent
/// fill, cut at its edge.
bool is_panel_over_tags(const Style& style, const ComputedNode& node) {
    return node.visible && node.layer > tag_layer && style.fill.a > 0.0f && node.size.x > 0.0f &&
           (node.border.x > 0.0f || node.border.y > 0.0f || node.border.z > 0.0f || node.border.w > 0.0f);
}

bool overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

const Camera* active_camera(const RaceCameras& cameras, const GlobalTransform** place) {
    for (auto [camera, transform] : cameras.in_spawn_order()) {
        if (!camera.is_active) continue;
        *place = &transform;
        return &camera;
    }
    return nullptr;
}

} // namespace

void spawn_tags(Commands commands, Query<Entity, const RacerTag> tags, Query<Entity, const race::Racer> racers) {
    std::vector<Entity> named;
    for (auto [tag, racer_tag] : tags) {
        if (racers.contains(racer_tag.racer))
            named.push_back(racer_tag.racer);
        else
            commands.despawn(tag);
    }
    for (auto [entity, racer] : racers.in_spawn_order()) {
        if (racer.is_player || std::ranges::find(named, entity) != named.end()) continue;
        spawn_tag(commands, entity, racer.name);
    }
}

void place_tags(const PlayerTarget& target, const UiScale* scale, RaceCameras cameras,
                Query<Entity, const RacerTag, Mut<Style>, Mut<Visibility>, const Children*> tags,
                Query<const race::Racer, const GlobalTransform, Has<Polymorphed>> racers,
                Query<Mut<Text>, const ComputedNode*, With<TagName>> names,
                Query<const Text, const ComputedNode, Without<TagName>> shown,
                Query<const Style, const ComputedNode, Without<RacerTag>> panels) {
    const GlobalTransform* eye = nullptr;
    const Camera* camera = active_camera(cameras, &eye);
    if (!camera) return;
    const bool clean = env_is_set("HALVORIA_CLEAN");
    const float factor = scale ? scale->factor : 1.0f;
    std::vector<PlacedTag> placed;
    for (auto [entity, tag, style, visibility, children] : tags) {
        if (clean) {
            visibility.set(Visibility::Hidden);
            continue;
        }
        auto row = racers.get(tag.racer);
        if (!row) continue;
        auto [racer, place, polymorphed] = *row;
        const Vec3 head = place.translation() + Vec3(0.0f, polymorphed ? creature_head_height : head_height, 0.0f);
        const float away = distance(head, eye->translation());
        const std::optional<Vec2> seen = away < tag_range ? camera->world_to_viewport(*eye, head) : std::nullopt;
        if (!seen || racer.summit) {
            visibility.set(Visibility::Hidden);
            continue;
        }
        const Vec2 spot = *seen / factor;
        Style moved = *style;
        moved.left = spot.x - tag_anchor.x;
        moved.top = spot.y - tag_anchor.y;
        style.set(moved);
        const Color color = target.entity == tag.racer ? target_tag_color : tag_color;
        std::optional<Vec2> size;
        if (children) {
            for (const Entity child : *children) {
                auto name = names.get(child);
                if (!name) continue;
                auto [text, node] = *name;
                if (text->style.color != color) text.edit().style.color = color;
                size = text_extent(text->value, node);
            }
        }
        if (!size) {
            visibility.set(Visibility::Inherited);
            continue;
        }
        placed.push_back({.tag = entity,
                          .away = away,
                          .targeted = target.entity == tag.racer,
                          .rect = Rect::from_size(spot - Vec2(size->x / 2.0f, tag_anchor.y), *size)});
    }

    // A name over the clock, the section, a notice or another name makes both unreadable, and one that meets the
    // place card or the ability bar shows through it: the display's texts and panels come first, then the target's
    // name, then the nearer racer's.
    std::vector<Rect> taken;
    for (auto [text, node] : shown)
        if (node.visible && !text.value.empty() && node.size.x > 0) taken.push_back(node.logical_rect());
    for (auto [style, node] : panels)
        if (is_panel_over_tags(style, node)) taken.push_back(node.logical_rect());
    std::ranges::sort(placed, [](const PlacedTag& a, const PlacedTag& b) {
        return a.targeted != b.targeted ? a.targeted : a.away < b.away;
    });
    for (const PlacedTag& tag : placed) {
        const Rect clear = tag.rect.inflated(tag_gap);
        const bool covers = std::ranges::any_of(taken, [&](const Rect& other) { return overlap(clear, other); });
        if (!covers) taken.push_back(tag.rect);
        if (auto row = tags.get(tag.tag)) {
            auto [entity, racer_tag, style, visibility, children] = *row;
            visibility.set(covers ? Visibility::Hidden : Visibility::Inherited);
        }
    }
}

} // namespace halvoria::combat
