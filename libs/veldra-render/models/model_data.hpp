#pragma once

#include "veldra-formats/m2/model.hpp"
#include "veldra-formats/m2/skin.hpp"
#include "veldra-render/models/character_look.hpp"
#include "veldra-render/models/model_options.hpp"
#include "veldra-render/models/texture.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace veldra::render {

/// A model or skeleton file that supplies animations.
struct AnimSource {
    std::vector<formats::M2Sequence> sequences;
    /// Lengths in milliseconds.
    std::vector<std::uint32_t> global_loops;
    /// The tracks of these sequences. Empty in the first source, whose tracks are in the model's own bones.
    std::vector<formats::M2Bone> bones{};
};

/// One animation that a model can play.
struct AnimEntry {
    std::size_t source = 0;
    std::size_t sequence = 0;

    bool operator==(const AnimEntry&) const = default;
};

/// A model that an item hangs on a character.
struct ItemAttachment {
    std::vector<data::ItemVisualEffect> effects;
    std::optional<std::uint32_t> texture;
    std::uint32_t model = 0;
    std::uint32_t hand_point = 0;
    /// For an item that can be put away.
    std::optional<std::uint32_t> sheath_point{};
};

/// A model's textures, one per slot, made into images on the loading thread until the model's first spawn hands them
/// to the image assets. The one part of a shared model that changes.
class PendingTextures {
public:
    using List = std::vector<std::optional<TextureImage>>;

    PendingTextures() = default;
    explicit PendingTextures(List textures) : textures_(std::move(textures)) {}

    /// Hands the textures over; later calls get none. Safe from any thread.
    List take() const;

private:
    std::unique_ptr<std::mutex> mutex_ = std::make_unique<std::mutex>();
    mutable List textures_;
};

struct ModelGeometry;

/// A model's meshes and solid triangles, made beside it on the loading thread, until its first spawn prepares it.
class PendingGeometry {
public:
    PendingGeometry();
    explicit PendingGeometry(ModelGeometry geometry);
    PendingGeometry(PendingGeometry&&) noexcept;
    PendingGeometry& operator=(PendingGeometry&&) noexcept;
    ~PendingGeometry();

    /// Hands the geometry over; later calls, and those on a model that was loaded without it, get none. Safe from
    /// any thread.
    std::unique_ptr<ModelGeometry> take() const;

private:
    std::unique_ptr<std::mutex> mutex_ = std::make_unique<std::mutex>();
    mutable std::unique_ptr<ModelGeometry> geometry_;
};

/// An assembled model: plain data, shared read-only by the cache and by everything spawned from it.
struct M2Data {
    formats::M2File m2;
    formats::SkinProfile skin;
    std::vector<formats::M2Bone> bones;
    /// There is at least one.
    std::vector<AnimSource> sources;
    std::vector<AnimEntry> entries;
    std::vector<formats::M2Color> colors;
    std::vector<formats::M2TextureWeight> transparencies;
    std::vector<formats::M2TextureTransform> texture_transforms;
    std::vector<formats::M2Attachment> attachments;
    std::vector<formats::ParticleEmitter> particle_emitters;
    std::vector<formats::RibbonEmitter> ribbon_emitters;

    PendingTextures textures;
    PendingGeometry geometry;
    /// Per texture slot: a creature skin that nothing fills. Its batches are not drawn.
    std::vector<bool> unfilled_skin_slots;

    /// Armour and other pieces that are drawn on this model's skeleton.
    std::vector<std::shared_ptr<const M2Data>> extras;
    std::vector<ItemAttachment> item_attachments;

    /// As in `M2Options`.
    std::optional<data::CreatureGeosets> creature_geosets;
    std::optional<std::vector<data::GeosetChoice>> geosets;
    std::optional<std::vector<std::uint16_t>> geoset_codes;
    bool collection = false;
    bool solid = false;

    /// From the listfile.
    std::optional<std::string> path;
    std::optional<std::uint32_t> display_id;
    std::uint32_t file_id = 0;
    float scale = 1.0f;

    /// The record of an entry as it is stored, so possibly an alias. Null for an entry out of range.
    const formats::M2Sequence* sequence(std::size_t entry) const;
    /// The index, within its source, of the sequence whose keys an entry plays; 0 for an entry out of range.
    /// A broken alias gives an index past the end.
    std::size_t played_sequence(std::size_t entry) const;
    /// Milliseconds; 0 for an entry out of range or a broken alias.
    float duration(std::size_t entry) const;
    /// The first attachment with this id, or null.
    const formats::M2Attachment* attachment(std::uint32_t id) const;
};

/// Whether the model is a character, a creature or an item, as opposed to scenery.
bool has_known_model_prefix(const M2Data& model);

} // namespace veldra::render
