#pragma once

#include "veldra-engine/assets/assets.hpp"
#include "veldra-render/models/prepared_model.hpp"
#include "veldra-render/models/texture.hpp"

namespace veldra::render {

/// The one image that models, tiles and buildings share for a texture's file and wrapping. A painted texture gets an
/// image of its own. Only the device reads them.
inline Handle<Image> shared_image(SharedModelAssets& shared, const Mut<Assets<Image>>& images, TextureImage texture) {
    const auto add = [&] {
        texture.image.releases_pixels = true;
        return images.edit().add(std::move(texture.image));
    };
    if (texture.file == 0) return add();
    Handle<Image>& image = shared.images[{texture.file, texture.wrap_u, texture.wrap_v}];
    if (!image) image = add();
    return image;
}

} // namespace veldra::render
