#pragma once

#include "veldra-data/light.hpp"
#include "veldra-engine/assets/handle.hpp"
#include "veldra-engine/ecs/entity.hpp"
#include "veldra-render/scenery/time_of_day.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veldra {
class App;
struct Mesh;
} // namespace veldra

namespace veldra::render {

/// Component of a camera: sun, ambient light, fog, sky and water follow a map's light tables at the camera's place
/// and the `TimeOfDay`.
struct WorldLighting {
    /// The map's folder below `world/maps`.
    std::string map;
    /// Bounds on the distance at which the fog is complete. The lower bound wins.
    std::optional<float> fog_end_max{};
    std::optional<float> fog_end_min{};
    /// Which of a light's eight parameter sets to use; 0 is the ordinary one.
    std::size_t light_params = 0;

    bool operator==(const WorldLighting&) const = default;
};

/// Component: marks the directional light that plays the sun.
struct Sun {};

/// Resource: the light values that were applied last.
struct CurrentAtmosphere {
    std::optional<data::LightValues> sample;
};

/// Resource: sky models that every lit camera shows besides those of its zone.
struct SkyExtras {
    /// FileDataIDs.
    std::vector<std::uint32_t> models;

    bool operator==(const SkyExtras&) const = default;
};

/// Component: the coloured sphere around a lit camera. It goes with that camera.
struct SkyDome {
    Handle<Mesh> mesh;
    /// The camera.
    Entity owner;
    /// What the dome's colours and the camera's fog were made from.
    data::LightValues values{};
    WorldLighting lighting{};
};

/// Runs the `TimeOfDay`, and applies `WorldLighting`.
struct SkyPlugin {
    void build(App& app);
};

} // namespace veldra::render
