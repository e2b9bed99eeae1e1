// The editor's small pictures of models, creatures and icons: handed out at once by key, and for models drawn later
// into that same image by a hidden studio far below the world.
#pragma once

#include "base/prelude.hpp"
#include "veldra-base/math.hpp"
#include "veldra-engine/assets/assets.hpp"
#include "veldra-engine/ecs/entity.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-engine/scene/visibility.hpp"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace veldra::render {
struct Install;
}

namespace halvoria::editor {

/// What a picture shows.
enum class PictureKind : std::uint32_t {
    /// An M2 file by FileDataID.
    Model,
    /// A creature display.
    Creature,
    /// A texture by FileDataID.
    Icon,
};

struct PictureKey {
    PictureKind kind = PictureKind::Model;
    std::uint32_t id = 0;

    auto operator<=>(const PictureKey&) const = default;
};

/// Component: on the studio's lights, models and cameras.
struct StudioPart {};

/// Pixels of a tray tile's picture, and of the hover card's turning preview.
inline constexpr UVec2 tile_picture_size{192, 144};
inline constexpr UVec2 preview_picture_size{400, 300};
/// Only the studio's lights, models and cameras are on it.
inline constexpr RenderLayers studio_layer = RenderLayers::layer(3);
/// Models that the studio draws at once.
inline constexpr std::size_t studio_slots = 6;

/// One model on its way to a picture.
struct StudioRender {
    PictureKey key;
    Entity model;
    std::size_t slot = 0;
    std::optional<Entity> camera{};
    /// Frames since the model arrived.
    std::uint32_t frames = 0;
};

/// Resource: the pictures handed out so far, and the studio that draws them.
struct Pictures {
    /// Oldest first.
    std::vector<PictureKey> queue{};
    std::vector<StudioRender> renders{};
    /// What the hover card wants to turn.
    std::optional<PictureKey> wanted_preview{};
    std::optional<PictureKey> shown_preview{};
    std::optional<Entity> preview_model{};
    /// Frames since the preview model arrived.
    std::uint32_t preview_frames = 0;
    /// Made by the hover card.
    std::optional<Handle<Image>> preview_image{};
    std::map<PictureKey, Handle<Image>> cache{};
    std::optional<Entity> preview_camera{};
    bool preview_framed = false;
    bool studio_ready = false;

    /// The picture at once; a model's is blank until the studio has drawn it. Never fails.
    Handle<Image> picture_for(PictureKey key, Assets<Image>& images, const render::Install* install);
    /// Moves those of the keys that still wait for the studio to the front of its queue, in the given order, so that
    /// the pictures on screen are drawn before those of a page or a visit left behind.
    void draw_first(std::span<const PictureKey> shown);
};

/// A transparent picture that cameras can draw into.
Handle<Image> blank_picture(UVec2 size, Assets<Image>& images);

/// Where a camera stands to see the whole box, and how far it sees.
struct StudioShot {
    Vec3 position{0.0f};
    Vec3 looks_at{0.0f};
    float far_plane = 0.0f;
};

StudioShot studio_shot(const Aabb& bounds);

/// The box made square about its vertical axis, so that a model turning inside it stays in view.
Aabb turning_bounds(const Aabb& bounds);

} // namespace halvoria::editor
