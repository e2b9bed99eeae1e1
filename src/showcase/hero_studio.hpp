// What the hero showcase gives the menus: the studio's picture of the shown hero and a portrait of every hero.
#pragma once

#include "base/hero_framed.hpp"
#include "base/prelude.hpp"
#include "base/race_choice.hpp"
#include "veldra-base/bytes.hpp"
#include "veldra-engine/assets/handle.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace veldra {
struct Image;
}

namespace halvoria {

/// Resource: the studio's pictures.
struct HeroStudio {
    /// The head portrait of each hero, by hero index; empty until the studio has framed that hero.
    std::array<Handle<Image>, hero_count> pictures{};
    /// The shown hero, 540 by 720, rendered live.
    Handle<Image> target{};
};

/// Resource: the hero under the pointer in the menu, shown instead of the chosen one.
struct HeroPreview {
    std::optional<std::size_t> hero{};

    bool operator==(const HeroPreview&) const = default;
};

/// Resource: the hero on the studio's stage now.
struct ShownHero {
    std::optional<std::size_t> hero{};

    bool operator==(const ShownHero&) const = default;
};

/// Resource: radians that the player has turned the shown hero by, on top of its sway.
struct HeroSpin {
    float angle = 0.0f;
};

/// Component: the studio's camera.
struct HeroCamera {};

/// Component: the studio's model of a hero, by hero table index.
struct HeroModel {
    std::size_t hero = 0;
};

/// Component of a hero model that has not been measured yet: frames since its model arrived.
struct Settling {
    std::uint8_t frames = 0;
};

/// Component: a hero model's rough size, in yards, enough to frame it roughly.
struct HeroReady {
    float height = 0.0f;
    float width = 0.0f;
};

/// The studio picture as read back from the GPU, for the hero it was asked for.
struct StudioReadback {
    std::size_t hero = 0;
    Bytes pixels;
};

/// Filled by the read-back's completion, emptied by the measuring; a newer read-back replaces an unread one.
struct ReadbackSlot {
    std::mutex lock;
    std::optional<StudioReadback> latest;

    void put(StudioReadback readback);
    std::optional<StudioReadback> take();
};

/// Resource: the measuring of one hero's picture at a time.
struct HeroMeasure {
    bool measuring = false;
    std::size_t hero = 0;
    /// Frames spent on this hero.
    std::uint32_t attempts = 0;
    /// The framing from the previous read-back of this hero.
    std::optional<HeroFramed> last_outline{};
    std::shared_ptr<ReadbackSlot> readback = std::make_shared<ReadbackSlot>();
    /// Game seconds spent measuring this hero in frames in which the measuring ran. Only there does the studio draw:
    /// a race between them (or any other phase) is no time that the picture had to settle in.
    float waited = 0.0f;
    /// Whether a picture of this hero that touched its edge has been told of.
    bool edge_told = false;
    /// A read-back of this hero showed an outline.
    bool outline_seen = false;
    /// The studio's pictures show no hero (nothing is drawn, or a hero's whole wait passed without an outline): the
    /// heroes left are framed from their size at once instead of each waiting in vain.
    bool blind = false;

    /// The hero being measured, if any.
    std::optional<std::size_t> on() const { return measuring ? std::optional(hero) : std::nullopt; }
};

} // namespace halvoria
