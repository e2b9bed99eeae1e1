#pragma once

#include "standin/writers/animation.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace standin {

enum class Blend : std::uint8_t {
    Opaque = 0,
    Cutout = 1,
    Alpha = 2,
    AddWithoutAlpha = 3,
    Add = 4,
    Multiply = 5,
    Multiply2x = 6,
    Premultiplied = 7,
};

/// Who supplies a model's texture.
enum class TextureSlot : std::uint32_t {
    File = 0,
    CharacterSkin = 1,
    ObjectSkin = 2,
    Hair = 6,
    Fur = 8,
    CreatureSkin1 = 11,
    CreatureSkin2 = 12,
    CreatureSkin3 = 13,
    Eyes = 19,
};

/// A texture's FileDataID, or a slot that the model's display record fills. It repeats unless clamped.
struct TextureRef {
    // NOLINTBEGIN(google-explicit-constructor)
    TextureRef(std::uint32_t file_id = 0) : file_id(file_id) {}
    TextureRef(TextureSlot slot) : slot(slot) {}
    // NOLINTEND(google-explicit-constructor)

    [[nodiscard]] TextureRef clamped() const {
        TextureRef copy = *this;
        copy.repeats = false;
        return copy;
    }

    bool operator==(const TextureRef&) const = default;

    std::uint32_t file_id = 0;
    TextureSlot slot = TextureSlot::File;
    bool repeats = true;
};

/// Some of the ways to combine a surface's textures. Any other shader id can be cast to this type.
enum class Combiner : std::uint16_t {
    /// The first texture, or the product of the first two; alpha counts unless the blend is opaque.
    Plain = 0xFFFF,
    /// Twice the product of two textures.
    Detail = 0x4014,
    /// The second texture is a reflection that tints the first where that is transparent.
    Metal = 0x8000,
    /// The second texture is a reflection that is added.
    Shine = 0x8001,
    /// The second texture glows, by its alpha.
    Glow = 0x8005,
    /// The second texture covers the first, by its alpha.
    Decal = 0x8017,
    /// One texture that fades towards the silhouette.
    EdgeFade = 0x8022,
};

/// Moves texture coordinates: first the translation, then scale and rotation about the texture's centre.
struct UvMotion {
    Track<veldra::Vec3> translation;
    Track<veldra::Quat> rotation;
    Track<veldra::Vec3> scale;

    /// Slides by `distance` every period; whole textures make it seamless.
    static UvMotion scrolling(veldra::Vec2 distance, std::uint32_t period_ms) {
        return {Track<veldra::Vec3>::looping({{0, veldra::Vec3(0)}, {period_ms, veldra::Vec3(distance, 0)}}), {}, {}};
    }

    [[nodiscard]] bool empty() const { return translation.empty() && rotation.empty() && scale.empty(); }
};

/// How a part of a model is drawn.
struct Surface {
    TextureRef texture;
    Blend blend = Blend::Opaque;
    bool two_sided = false;
    bool unlit = false;
    /// Multiplies the texture; white and 1 where not given. Alpha needs a blend that is not opaque.
    Track<veldra::Vec3> color;
    Track<float> alpha;
    /// Up to three, for the combiner.
    std::vector<TextureRef> more_textures;
    Combiner combiner = Combiner::Plain;
    /// By texture, for the combiners that fade between them; 1 where not given.
    std::vector<Track<float>> texture_weights;
    UvMotion uv_motion;
    UvMotion uv2_motion;
};

} // namespace standin
