/*
 * Loads the title's cover picture in a task and fits it into the menu's cover nodes.
 * load_title_cover starts the task, polls it on later runs and leaves either a picture or a
 * failure in TitleCoverState. show_title_cover reads that state, falls back on the loading art
 * while there is no picture of its own, and crops what it shows to each node's size.
 */
#include "showcase/picture_systems.hpp"
#include "veldra-render/models/install.hpp"
#include "veldra-render/models/texture.hpp"

namespace halvoria {
namespace {

std::optional<Image> load_cover(const render::Install& install) {
    render::Loaded<Image> texture =
        render::load_texture_image(install.storage(), install.texture_cache, title_cover_texture);
    if (!texture) return std::nullopt;
    return std::move(*texture);
}

} // namespace

void load_title_cover(const render::Install* install, const loading::LoadingArtImage* loading_art,
                      Mut<Assets<Image>> images, TitleCoverState& state) {
    // Starts a load only when there is no picture, no failure and no task, so a failed cover is
    // not tried again on every run. Without an install nothing is recorded, and the next run tries
    // anew.
    if (!state.own && !state.failed && !state.task) {
        if (!install) return;
        // After a race the loading art is no longer held, and is loaded again to stand in.
        state.task = spawn_task([data = *install, stand_in = !loading_art]() -> std::optional<CoverPicture> {
            // The task works on its own copy of the install, since it can outlive this call.
            if (std::optional<Image> cover = load_cover(data)) return CoverPicture{std::move(*cover)};
            // The loading art was already held when the task began, so show_title_cover can use
            // that one. The result is empty and counts as a failure.
            if (!stand_in) return std::nullopt;
            std::optional<Image> art = loading::load_loading_art(data);
            if (!art) return std::nullopt;
            return CoverPicture{std::move(*art), true};
        });
    }
    if (!state.task) return;
    // The outer optional tells whether the task has finished, the inner one whether it found a
    // picture.
    if (std::optional<std::optional<CoverPicture>> loaded = state.task.poll()) {
        if (*loaded) {
            state.own = images.edit().add(std::move((*loaded)->image));
            state.stands_in = (*loaded)->stands_in;
        } else {
            state.failed = true;
        }
    }
}

void show_title_cover(const loading::LoadingArtImage* loading_art, const Assets<Image>& images,
                      Query<Entity, const ComputedNode, With<MenuCover>, Without<ImageNode>> bare,
                      Query<Mut<ImageNode>, const ComputedNode, With<MenuCover>> covers, TitleCoverState& state,
                      Commands commands) {
    Handle<Image> picture = state.own;
    if (!picture && loading_art) picture = loading_art->image;
    if (!picture) return;
    // A handle can exist before its image is in the store; the nodes then wait for a later run.
    const Image* shown = images.get(picture);
    if (!shown) return;
    // The band belongs to the picture and not to the node, so it is measured once and again only
    // when another picture is shown.
    if (state.measured != picture) {
        state.measured = picture;
        state.band = opaque_band(*shown);
    }

    // Before its first layout a node has no size to crop for, so it is left alone until it has at
    // least one unit each way.
    const auto laid_out = [](const ComputedNode& node) { return node.size.x >= 1.0f && node.size.y >= 1.0f; };
    const auto source_for = [&](const ComputedNode& node) {
        return cover_crop(Vec2(shown->size()), state.band, node.size);
    };
    // Nodes without an image get one through commands; those that have one are updated in the loop
    // below.
    for (auto [entity, node] : bare)
        if (laid_out(node)) commands.entity(entity).insert(ImageNode{.image = picture, .source = source_for(node)});
    for (auto [image, node] : covers) {
        if (!laid_out(node)) continue;
        const Rect source = source_for(node);
        // Compares before calling edit, so that a cover that already fits is not written to on
        // each run.
        if (image->image == picture && image->source == source) continue;
        ImageNode& edited = image.edit();
        edited.image = picture;
        edited.source = source;
        edited.tint = Color::white;
    }
}

} // namespace halvoria
