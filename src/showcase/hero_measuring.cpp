/*
 * Takes each hero model from freshly spawned to finally framed in the studio. frame_hero waits for
 * a model to settle, gives it a rough size as HeroReady and points the camera at the shown hero.
 * measure_hero_picture then works on one hero at a time: it requests screenshots, receives them
 * through the shared ReadbackSlot, and inserts HeroFramed once two successive outlines agree. That
 * component ends the measuring of the hero and switches the camera to the tighter view. Heroes
 * whose picture gives no result are framed from their size alone.
 */
#include "race/heroes.hpp"
#include "showcase/hero_framing.hpp"
#include "showcase/studio_systems.hpp"
#include "veldra-base/log.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-engine/render/screenshot.hpp"
#include "veldra-render/models/model_data.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace halvoria {
namespace {

constexpr Logger logger{"halvoria::showcase"};

/// Frames a model is left to take its first pose before it is measured.
constexpr std::uint8_t settle_frames = 4;
/// Frames between read-backs of the studio picture.
constexpr std::uint32_t readback_every = 20;
/// Game seconds of measuring after which a hero whose picture never settles is framed from its size alone.
constexpr float measure_patience = 10.0f;
/// A model's world scale below this is taken as this, so that a flattened model still gets a size.
constexpr float least_world_scale = 0.001f;

// Passes on just the bone ids and pivots, with the model's own scale as the display scale. Nothing
// comes back while the model has no data or its height is implausible, and the caller then tries
// the mesh bounds.
std::optional<HeroSize> measure_skeleton(const render::M2Model& model, std::size_t hero, float world_scale) {
    if (!model.data) return std::nullopt;
    std::vector<KeyBone> bones;
    bones.reserve(model.data->bones.size());
    for (const auto& bone : model.data->bones)
        bones.push_back({bone.key_bone_id, bone.pivot});
    return skeleton_size(bones, hero, model.data->scale, world_scale);
}

/// The height of the highest mesh corner below the model, above the studio floor; nothing while no mesh has bounds.
std::optional<HeroSize> measure_bounds(const SettlingModels& settling, Entity model) {
    // Starting at minus infinity lets the finiteness test below tell that no usable box was found.
    float highest = -std::numeric_limits<float>::infinity();
    for (const Entity part : descendants(settling.children, model)) {
        const auto row = settling.bounds.get(part);
        if (!row) continue;
        const auto [bounds, place] = *row;
        if (bounds.box.empty()) continue;
        // The three bits of the counter choose minimum or maximum per axis: corner 5 takes the
        // largest x, the smallest y and the largest z. All eight are transformed, since under a
        // rotation a different corner may be the highest.
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 local((corner & 1) ? bounds.box.max.x : bounds.box.min.x,
                             (corner & 2) ? bounds.box.max.y : bounds.box.min.y,
                             (corner & 4) ? bounds.box.max.z : bounds.box.min.z);
            highest = std::max(highest, Vec3(place.matrix() * Vec4(local, 1.0f)).y);
        }
    }
    if (!std::isfinite(highest)) return std::nullopt;
    // The floor lies at -600, so a highest point of -597.9 gives a height of 2.1 and a width of
    // 1.26.
    const float height = highest - studio_floor;
    return HeroSize{.height = height, .width = 0.6f * height};
}

void settle_models(SettlingModels& settling, Commands& commands) {
    for (auto [entity, model, settle, spawned, place] : settling.models) {
        ++settle.frames;
        if (settle.frames < settle_frames) continue;
        // The length of the matrix's second column is the world scale along the model's y axis.
        const float world_scale = std::max(glm::length(Vec3(place.matrix()[1])), least_world_scale);
        std::optional<HeroSize> size;
        if (const render::M2Model* m2 = settling.m2.get(spawned.root))
            size = measure_skeleton(*m2, model.hero, world_scale);
        // The bounds are the second choice. Their corners are already in world space, so the world
        // scale must not be applied to them again.
        if (!size) size = measure_bounds(settling, entity);
        // The model keeps its Settling component here and is tried again on the next run.
        if (!size) continue;
        const HeroSize kept = clamped_size(*size);
        // Swapping the components ends the settling and makes the hero available to the camera and
        // to the picture measuring.
        commands.entity(entity).remove<Settling>().insert(HeroReady{kept.height, kept.width});
    }
}

void place_camera(const ShownHero& shown, Query<const HeroModel, const HeroReady, const HeroFramed*>& ready,
                  Query<Mut<Transform>, With<HeroCamera>>& cameras) {
    if (!shown.hero) return;
    std::optional<StudioView> view;
    // A hero without HeroFramed gets the rough view. outline_framing converts pixels to yards on
    // that assumption, so the two must stay in step.
    for (auto [model, size, framed] : ready)
        if (model.hero == *shown.hero) view = framed ? framed_view(*framed) : rough_view({size.height, size.width});
    // Until the shown hero has a size, the camera stays where it is.
    if (!view) return;
    const Transform place = Transform::from_translation(view->position).looking_to(view->direction);
    for (auto [camera] : cameras)
        camera.set(place);
}

} // namespace

void ReadbackSlot::put(StudioReadback readback) {
    // The lock covers the whole replacement, and an unread older picture is dropped in favour of
    // the newer one.
    const std::scoped_lock hold(lock);
    latest = std::move(readback);
}

std::optional<StudioReadback> ReadbackSlot::take() {
    const std::scoped_lock hold(lock);
    // Leaves the slot empty, so one picture is never evaluated twice.
    return std::exchange(latest, std::nullopt);
}

void frame_hero(SettlingModels settling, const ShownHero& shown,
                Query<const HeroModel, const HeroReady, const HeroFramed*> ready,
                Query<Mut<Transform>, With<HeroCamera>> cameras, Commands commands) {
    settle_models(settling, commands);
    place_camera(shown, ready, cameras);
}

// The wanted hero goes first if it waits. With 7 and 3 waiting and 5 wanted, the result is nothing
// while the page shows the studio, so that the stage is not taken by another hero, and 3
// otherwise.
std::optional<std::size_t> next_hero_to_measure(std::span<const std::size_t> waiting, std::size_t wanted,
                                                bool page_shows_studio) {
    if (waiting.empty()) return std::nullopt;
    if (std::ranges::find(waiting, wanted) != waiting.end()) return wanted;
    if (page_shows_studio) return std::nullopt;
    return std::ranges::min(waiting);
}

void measure_hero_picture(HeroStudio& studio, Mut<Assets<Image>> images, HeroMeasure& measure, const GameClock& clock,
                          const RunMode& run,
                          Query<Entity, const HeroModel, const HeroReady, Without<HeroFramed>> unframed,
                          StudioOnScreen menu, Commands commands) {
    if (run.draw == DrawMode::Off) measure.blind = true;
    // Once set, blind is not cleared here, so heroes that become ready later also get the fallback
    // framing at once.
    if (measure.blind) {
        measure.measuring = false;
        for (auto [entity, model, size] : unframed)
            commands.entity(entity).insert(fallback_framing({size.height, size.width}));
        return;
    }
    std::vector<std::size_t> waiting;
    for (auto [entity, model, size] : unframed)
        waiting.push_back(model.hero);
    const std::size_t chosen = menu.choice ? menu.choice->hero : 0;
    // A previewed hero comes before the chosen one, and the remainder keeps the index below
    // hero_count.
    const std::size_t wanted = (menu.preview ? menu.preview->hero.value_or(chosen) : chosen) % hero_count;
    bool shown = false;
    for (auto [picture, node] : menu.pictures)
        shown = shown || (studio.target && picture.image == studio.target && node.visible);
    // An open picker counts as not showing the studio, which lets other waiting heroes be measured
    // meanwhile.
    const bool page_shows_studio = shown && !(menu.picker && menu.picker->is_open());
    // The stage goes back to the hero that the player looks at at once; the other one starts over later.
    if (measure.measuring && page_shows_studio && measure.hero != wanted) measure.measuring = false;
    // Choosing a hero takes a run of its own. The values left from the previous hero are reset so
    // that its outline and waiting time do not count for this one.
    if (!measure.measuring) {
        const std::optional<std::size_t> next = next_hero_to_measure(waiting, wanted, page_shows_studio);
        if (!next) return;
        measure.measuring = true;
        measure.hero = *next;
        measure.attempts = 0;
        measure.waited = 0.0f;
        measure.last_outline.reset();
        measure.edge_told = false;
        measure.outline_seen = false;
        return;
    }

    std::optional<Entity> target;
    HeroSize size;
    for (auto [entity, model, ready] : unframed)
        if (model.hero == measure.hero) {
            target = entity;
            size = {ready.height, ready.width};
        }
    // The hero is no longer among the unframed ones, so the next run chooses again.
    if (!target) {
        measure.measuring = false;
        return;
    }

    std::optional<StudioReadback> readback = measure.readback->take();
    // The slot is emptied before this test, so a late picture of a previously measured hero is
    // discarded.
    if (readback && readback->hero == measure.hero) {
        const std::optional<Outline> outline = find_outline(readback->pixels);
        if (!outline) {
            // Forgetting the last outline means that two usable pictures in a row are needed to
            // settle.
            measure.last_outline.reset();
        } else {
            measure.outline_seen = true;
            // The exchange runs only when the edge is touched, which limits the warning to one per
            // measuring.
            if (outline->touches_edge() && !std::exchange(measure.edge_told, true))
                logger.warn("hero picture touches its edge: the hero may be framed too tight (hero {}, {})",
                            measure.hero, race::clamped_hero(measure.hero).name);
            const HeroFramed framing = outline_framing(*outline, size);
            logger.debug("hero outline: {:.2f} yd tall, {:.2f} yd wide",
                         float(outline->bottom + 1 - outline->top) * rough_frame_height(size) / float(studio_height),
                         float(outline->right + 1 - outline->left) * rough_frame_height(size) / float(studio_height));
            // Height and both centres must each differ by less than 2 % of the frame height: 0.06
            // yards for a frame of 3 yards.
            if (measure.last_outline && settled(*measure.last_outline, framing)) {
                if (std::optional<Image> portrait = hero_portrait(readback->pixels);
                    portrait && measure.hero < hero_count)
                    studio.pictures[measure.hero] = images.edit().add(std::move(*portrait));
                // The framing is inserted even if no portrait could be cut out.
                commands.entity(*target).insert(framing);
                measure.measuring = false;
                return;
            }
            measure.last_outline = framing;
        }
    }

    measure.waited += clock.delta();
    // The limit counts game time, and a picture that settles in this same run has already returned
    // above.
    if (measure.waited > measure_patience) {
        logger.warn("hero {}: its picture never settled, framed from its skeleton", measure.hero);
        commands.entity(*target).insert(fallback_framing(size));
        measure.measuring = false;
        // Not a single outline in the whole wait suggests that the other heroes would fare no
        // better, so they are spared the same ten seconds.
        if (!measure.outline_seen) {
            logger.warn("the hero studio showed no hero in {} s: the other heroes are framed from their skeletons",
                        measure_patience);
            measure.blind = true;
        }
        return;
    }

    ++measure.attempts;
    // The counter starts at zero for each hero, so the first picture is requested on the 20th
    // counted run and the next on the 40th.
    if (measure.attempts % readback_every == 0) {
        // The observer captures the hero's index by value, because measure.hero may have changed
        // by the time the picture arrives.
        commands.spawn(Screenshot::of(studio.target))
            .observe([slot = measure.readback, hero = measure.hero](On<ScreenshotCaptured> shot) {
                slot->put({.hero = hero, .pixels = shot->picture->pixels});
            });
    }
}

} // namespace halvoria
