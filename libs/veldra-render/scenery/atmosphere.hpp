#pragma once

#include "veldra-engine/render/camera.hpp"
#include "veldra-engine/render/mesh.hpp"
#include "veldra-engine/render/mesh_pieces.hpp"
#include "veldra-render/materials/liquid_material.hpp"
#include "veldra-render/scenery/sky.hpp"

// What the values of the light tables mean for the renderer.

namespace veldra::render {

/// World units, before the dome is scaled to its camera.
inline constexpr float dome_radius = 900.0f;

/// Under these a matt surface shows exactly the light's colour at the default exposure.
inline constexpr float ambient_brightness = 1.0f / default_exposure;
inline constexpr float sun_illuminance = pi / default_exposure;

struct Daylight {
    Color sun;
    Color ambient;
};

/// The tables add their two lights in sRGB. These give the same sum when they are added in linear light.
Daylight split_daylight(const data::LightValues& values);

/// Where the sunlight travels. It always falls from above, wherever the sun's disc stands.
Vec3 sunlight_direction(float day_fraction);

DistanceFog fog_for(const data::LightValues& values, const WorldLighting& lighting);

/// The dome, without its colours.
Mesh dome_mesh();

/// Each quad of the dome a piece of its own, in the dome's space. The dome surrounds its camera, so that drawn whole
/// all of it would take a software device's clipping path every frame, most of it from behind the camera; so the
/// quads out of view are left out and those wholly inside are drawn apart.
std::shared_ptr<const MeshPieces> dome_quads();

/// One per vertex of the dome. The nearer the fog is than the tables meant it to be, the more of the sky it hides.
std::vector<Vec4> dome_colours(const data::LightValues& values, float fog_end);

WaterLook river_look(const data::LightValues& values);
WaterLook ocean_look(const data::LightValues& values);

} // namespace veldra::render
