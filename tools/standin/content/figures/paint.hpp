#pragma once

#include "standin/art/canvas.hpp"
#include "standin/content/figures/body.hpp"
#include "veldra-base/image_codec.hpp"

#include <cstdint>

// The painted textures of the figures and of what they wear.

namespace standin::figures {

using art::Color;

/// Brighter for a positive `amount`, darker for a negative one: 0.2 gives a fifth more light.
inline Color shade(Color color, float amount) {
    return art::lit(color, 1 + amount);
}

struct Colors {
    Color skin;
    Color hair;
    /// Horns, tusks and claws.
    Color horn = art::rgb(0xE8DCC0);
    Color eyes = art::rgb(0x2A2A40);
    /// Where a beast is paler: belly, muzzle.
    Color pale = art::rgb(0xE0D0B0);
};

/// The whole body texture of a figure: a face for a character, fur or scales for a beast.
veldra::RgbaImage paint_body(const Colors& colors, bool face, std::uint32_t seed);

enum class Fabric : std::uint8_t { Cloth, Leather, Mail, Plate };

/// One section's worth of a garment.
veldra::RgbaImage paint_garment(Section section, Fabric fabric, Color main, Color trim, std::uint32_t seed);

/// The texture of a held or worn model: a weapon, a helmet, a cloak.
veldra::RgbaImage paint_gear(Fabric fabric, Color main, Color trim, std::uint32_t seed);

} // namespace standin::figures
