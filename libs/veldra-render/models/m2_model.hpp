#pragma once

#include "veldra-base/math.hpp"
#include "veldra-engine/assets/handle.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace veldra::render {

struct M2Data;
struct M2Material;
struct PreparedModel;

/// Component of a spawned model's root. It arrives together with the `M2Animator`, after the batches below it.
struct M2Model {
    std::shared_ptr<const M2Data> data;
    /// What all instances share, such as the images that emitters draw with.
    std::shared_ptr<const PreparedModel> prepared{};
};

/// Which of its model's tracks feed a batch's material.
struct BatchTracks {
    std::optional<std::uint16_t> color;
    /// A transparency track for each texture.
    std::array<std::optional<std::uint16_t>, 4> weights;
    /// A texture transform for each set of coordinates.
    std::array<std::optional<std::uint16_t>, 2> transforms;
    /// One of these changes over time.
    bool animated = false;
    /// The colour or the first texture's weight changes over time, so that `M2Params::mesh_color` may be white at one
    /// moment and not at the next.
    bool tints = false;
};

/// Component of each drawn child of a model's root: the box around the batch's own vertices as the model stands at
/// rest, in the model's space. What frames a picture of the model fits; `MeshBounds` also holds the reach of every
/// animation, so that culling never drops a limb that swings out.
struct RestBounds {
    Aabb box;
};

/// Component of each drawn child of a model's root.
struct M2Batch {
    BatchTracks tracks;
    /// Shared by all instances of the model.
    Handle<M2Material> material;
    /// Its position in the skin profile.
    std::size_t batch_index = 0;
    /// Its geoset code.
    std::uint16_t section_id = 0;
    /// The armour piece that it belongs to; null for a batch of the root's own model.
    std::shared_ptr<const M2Data> part{};
};

} // namespace veldra::render
