#pragma once

#include "veldra-engine/app/app.hpp"

#include <cstdint>

namespace veldra::render {

/// From the outermost to the innermost.
enum class SkyboxKind : std::uint8_t { Night, Zone, Extra };

/// Component of the requester of a sky model, which stands around a lit camera and goes with it.
struct SkyboxModel {
    /// The camera.
    Entity owner;
    std::uint32_t file = 0;
    SkyboxKind kind = SkyboxKind::Zone;
    /// Its animation spans one day, and is wound to the hour.
    bool follows_day = false;
    /// Its batches have been made part of the sky.
    bool ready = false;
};

/// Keeps the zone's sky model, the stars at night and the `SkyExtras` around every lit camera.
struct SkyboxPlugin {
    void build(App& app);
};

} // namespace veldra::render
