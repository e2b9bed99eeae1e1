#pragma once

#include "standin/writers/mesh.hpp"
#include "standin/writers/surface.hpp"
#include "standin/writers/written_file.hpp"

#include <functional>
#include <optional>
#include <vector>

namespace standin {

/// Some of the ways to combine a building's textures. Any other shader number can be cast to this type.
enum class BuildingShader : std::uint32_t {
    Diffuse = 0,
    /// The second texture is a reflection, as strong as the first one's alpha.
    Reflective = 3,
    /// The second texture glows, by its alpha.
    Emissive = 9,
    /// The group's `first_layer_share` mixes two textures.
    TwoLayers = 13,
};

struct BuildingMaterial {
    /// FileDataIDs.
    std::uint32_t texture = 0;
    std::uint32_t texture2 = 0;
    std::uint32_t texture3 = 0;
    BuildingShader shader = BuildingShader::Diffuse;
    /// Opaque, cut out, alpha or added.
    Blend blend = Blend::Opaque;
    bool two_sided = false;
    bool unlit = false;

    bool operator==(const BuildingMaterial&) const = default;
};

struct BuildingPart {
    Mesh mesh;
    BuildingMaterial material;
    /// Whether its triangles stop units and the camera.
    bool solid = true;
};

/// A level rectangle of liquid, made of terrain-sized cells that run from `corner` towards larger x and y.
struct Pool {
    /// A LiquidType id: 13 water, 14 ocean, 19 magma, 20 slime, or any from 21 up.
    std::uint32_t liquid_type = 13;
    veldra::Vec3 corner{0};
    veldra::UVec2 cells{1};
};

/// The share of a building that goes into one file: at most 65535 vertices.
struct BuildingGroup {
    std::vector<BuildingPart> parts;
    /// Solid but unseen, such as a ramp over stairs.
    Mesh collision;
    /// Makes the group an interior, lit by this sRGB colour and the building's ambient one instead of the sun.
    std::function<veldra::Vec3(const Vertex&)> baked_light;
    /// For the shaders that mix two textures, from 0 to 1.
    std::function<float(const Vertex&)> first_layer_share;
    std::optional<Pool> pool;
};

/// A model that stands in a building.
struct Furnishing {
    std::uint32_t model = 0;
    veldra::Vec3 position{0};
    veldra::Quat rotation{1, 0, 0, 0};
    float scale = 1;
    /// Set 0 always shows; a placement may add one other.
    std::uint16_t set = 0;
};

/// A WMO. The least that draws is `Building{{{.parts = {{mesh, {.texture = stone}}}}}}`.
struct Building {
    std::vector<BuildingGroup> groups;
    std::vector<Furnishing> furnishings;
    veldra::Vec3 ambient{0};
};

/// The root file under `file_id`, which comes first, then the group files under new ids.
std::vector<WrittenFile> write_building(const Building& building, std::uint32_t file_id, const AllocateId& allocate);

} // namespace standin
