#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-base/embedded.hpp"
#include "veldra-engine/assets/handle.hpp"
#include "veldra-engine/render/color.hpp"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace veldra {

struct Image;
struct MaterialDescription;
class StorageBuffer;

/// How a surface combines with the picture behind it. All but the first two are transparent: they are drawn back to
/// front, write no depth and cast no shadow.
enum class AlphaMode : std::uint8_t {
    Opaque,
    /// Opaque where alpha reaches `alpha_cutoff`, absent elsewhere.
    Mask,
    Blend,
    /// As `Blend`, for a colour that is multiplied by its alpha already.
    Premultiplied,
    /// The colour times its alpha is added.
    Add,
    /// The picture is multiplied by mix(1, colour, alpha).
    Multiply,
};

enum class CullMode : std::uint8_t { None, Back, Front };

/// A physically based surface, as an asset, and the base of every custom material.
struct StandardMaterial {
    /// Multiplied by the texture and the vertex colours.
    Color base_color = Color::white;
    /// Empty is opaque white.
    Handle<Image> base_color_texture;
    /// Added as it stands, whatever the exposure. Not on unlit materials.
    Color emissive = Color::black;
    /// Perceptual: 0 is a mirror, 1 matt.
    float roughness = 0.5f;
    float metallic = 0;
    /// The strength of a non-metal's highlights; 0.5 reflects 4 % head-on. 0 makes the shader much cheaper.
    float reflectance = 0.5f;
    Color specular_tint = Color::white;
    /// Shows the base colour as it stands.
    bool unlit = false;
    bool fog_enabled = true;
    /// Lights back faces by the flipped normal. Whether they are drawn is up to `cull_mode`.
    bool double_sided = false;
    CullMode cull_mode = CullMode::Back;
    AlphaMode alpha_mode = AlphaMode::Opaque;
    float alpha_cutoff = 0.5f;
    /// A higher bias draws later. It is subtracted from the distance by which transparent draws are sorted, and
    /// orders opaque layers that lie in one surface (0 to 7). It does not move the surface.
    float depth_bias = 0;

    MaterialDescription describe() const;
    /// The linear reflectance of a non-metal seen head-on, as the shaders take it: the usual remapping, by which a
    /// `reflectance` of 0.5 is the 4 % of most non-metals, times the tint.
    Vec3 specular() const;
};

/// A compiled shader inside the program.
class Shader {
public:
    /// The shader compiled from the source file `name`, which must be among `files`.
    Shader(const EmbeddedFiles& files, std::string_view name);

    const EmbeddedFile& file() const { return *file_; }

private:
    const EmbeddedFile* file_;
};

/// All that the renderer needs to know of a material. A material is any asset type with a method
/// `MaterialDescription describe() const`, which is asked again after each change. See docs/engine/rendering.md.
struct MaterialDescription {
    static constexpr std::size_t max_uniform_bytes = 256;
    static constexpr std::size_t max_textures = 12;

    StandardMaterial base;
    Shader vertex_shader{embedded::engine_files(), "mesh.vert"};
    Shader fragment_shader{embedded::engine_files(), "standard.frag"};
    /// The block `MATERIAL_UNIFORMS`, in std140 layout: see `uniform_bytes`.
    Bytes uniforms;
    /// As many as the shaders' `MATERIAL_TEXTURE_COUNT`. An empty handle is opaque white, and is never sampled.
    std::vector<Handle<Image>> textures;
    /// The blocks `MATERIAL_BUFFER`. An empty handle is a small buffer of zeros.
    std::array<Handle<StorageBuffer>, 2> buffers;
    /// The values of `MATERIAL_CONSTANT`. Each combination is a pipeline of its own, without the code it does not use.
    std::array<std::uint32_t, 8> constants{};
    /// Lets the fragment shader call `scene_color`. The material is then sorted with the transparent draws.
    bool reads_scene = false;
};

/// The bytes of a record that mirrors a uniform block.
template <PlainData Block>
Bytes uniform_bytes(const Block& block) {
    static_assert(sizeof(Block) <= MaterialDescription::max_uniform_bytes);
    return to_bytes(raw_bytes(std::span(&block, 1)));
}

} // namespace veldra
