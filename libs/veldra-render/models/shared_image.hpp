#pragma once

#include "veldra-engine/assets/assets.hpp"
#include "veldra-engine/tasks/task.hpp"
#include "veldra-render/models/prepared_model.hpp"
#include "veldra-render/models/texture.hpp"

#include <vector>

namespace veldra::render {

/// The one image that models, tiles and buildings share for a texture's file and wrapping. A painted texture gets an
/// image of its own. Only the device reads them. A texture whose image is shared already goes into `unused`, if given.
inline Handle<Image> shared_image(SharedModelAssets& shared, const Mut<Assets<Image>>& images, TextureImage texture,
                                  std::vector<Image>* unused = nullptr) {
    const auto add = [&] {
        texture.image.releases_pixels = true;
        return images.edit().add(std::move(texture.image));
    };
    if (texture.file == 0) return add();
    Handle<Image>& image = shared.images[{texture.file, texture.wrap_u, texture.wrap_v}];
    if (!image) {
        image = add();
    } else if (unused) {
        unused->push_back(std::move(texture.image));
    }
    return image;
}

/// Frees the pixels on a loading task. Most textures of a site's models are shared with models that came before, and
/// letting go of their copies took the main thread about 40 microseconds a texture: 4 ms in a frame of 24 models.
inline void let_go_of(std::vector<Image> unused) {
    if (!unused.empty()) spawn_task([unused = std::move(unused)] { (void)unused; }).detach();
}

} // namespace veldra::render
