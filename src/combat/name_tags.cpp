#include "combat/name_tags.hpp"

#include "veldra-base/environment.hpp"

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
                Query<const RacerTag, Mut<Style>, Mut<Visibility>, const Children*> tags,
                Query<const race::Racer, const GlobalTransform, Has<Polymorphed>> racers,
                Query<Mut<Text>, With<TagName>> names) {
    const GlobalTransform* eye = nullptr;
    const Camera* camera = active_camera(cameras, &eye);
    if (!camera) return;
    const bool clean = env_is_set("HALVORIA_CLEAN");
    const float factor = scale ? scale->factor : 1.0f;
    for (auto [tag, style, visibility, children] : tags) {
        if (clean) {
            visibility.set(Visibility::Hidden);
            continue;
        }
        auto row = racers.get(tag.racer);
        if (!row) continue;
        auto [racer, place, polymorphed] = *row;
        const Vec3 head = place.translation() + Vec3(0.0f, polymorphed ? creature_head_height : head_height, 0.0f);
        const std::optional<Vec2> seen =
            distance(head, eye->translation()) < tag_range ? camera->world_to_viewport(*eye, head) : std::nullopt;
        if (!seen || racer.summit) {
            visibility.set(Visibility::Hidden);
            continue;
        }
        visibility.set(Visibility::Inherited);
        Style placed = *style;
        placed.left = seen->x / factor - tag_anchor.x;
        placed.top = seen->y / factor - tag_anchor.y;
        style.set(placed);
        if (!children) continue;
        const Color color = target.entity == tag.racer ? target_tag_color : tag_color;
        for (const Entity child : *children) {
            if (auto text = names.get(child); text && (*text)->style.color != color) text->edit().style.color = color;
        }
    }
}

} // namespace halvoria::combat
