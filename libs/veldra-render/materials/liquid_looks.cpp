/*
 * Keeps one material for each liquid type and plays its texture frames like a film.
 * `liquid_material` returns a usable material at once and leaves the reading of the frames to a
 * task. `animate_liquids` collects the finished frames and puts the current one into the material.
 * `refresh_water_looks` passes changed water colours on to the materials that exist already.
 */
#include "veldra-render/materials/liquid_looks.hpp"

#include "veldra-base/log.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/text.hpp"
#include "veldra-casc/casc.hpp"
#include "veldra-data/liquid.hpp"
#include "veldra-render/models/install.hpp"
#include "veldra-render/models/texture.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace veldra::render {
namespace {

constexpr Logger logger{"veldra_render::liquid"};

// Bounds the frame count that comes from the data. A count of 0 is raised to 1, so the first frame
// is still tried.
constexpr std::uint32_t most_frames = 60;
constexpr float frames_per_second = 15.0f;
constexpr float sparkle_strength = 0.35f;

bool is_molten(LiquidKind kind) {
    return kind == LiquidKind::Magma || kind == LiquidKind::Slime;
}

const WaterLook& look_of(const LiquidLooks& looks, LiquidKind kind) {
    return kind == LiquidKind::Ocean ? looks.ocean : looks.water;
}

void premultiply(DecodedTexture& texture) {
    for (Bytes& level : texture.levels) {
        // Four bytes a texel, with alpha last. The product is computed as an int and so does not
        // overflow: 200 at alpha 128 becomes 25600 / 255 = 100.
        for (std::size_t texel = 0; texel + 3 < level.size(); texel += 4) {
            for (std::size_t channel = texel; channel < texel + 3; ++channel) {
                level[channel] = static_cast<std::uint8_t>(level[channel] * level[texel + 3] / 255);
            }
        }
    }
}

/// The frames that can be read, in order. Those of water are added as light, and so are scaled by their alpha.
std::vector<Image> load_liquid_frames(const Install& install, const std::string& pattern, std::uint32_t count,
                                      bool premultiplied) {
    std::vector<Image> frames;
    for (std::uint32_t number = 1; number <= std::clamp(count, 1u, most_frames); ++number) {
        const std::string path = replace_all(pattern, "%d", std::to_string(number));
        const auto file = install.storage().file_id_for_path(path);
        // A missing number is passed over and leaves no gap: files 1, 2 and 4 become frames 0, 1
        // and 2.
        if (!file) continue;
        auto texture = load_blp_cached(install.storage(), install.texture_cache, *file);
        if (!texture) {
            logger.warn("liquid texture {}: {}", path, texture.error().text());
            continue;
        }
        if (premultiplied) premultiply(*texture);
        texture->wrap_u = texture->wrap_v = true;
        frames.push_back(texture_to_image(*texture));
        frames.back().releases_pixels = true;
    }
    return frames;
}

void take_loaded_frames(LiquidLook& liquid, const Mut<Assets<Image>>& images) {
    auto loaded = liquid.loading ? liquid.loading->poll() : std::nullopt;
    if (!loaded) return;
    for (Image& frame : *loaded)
        liquid.frames.push_back(images.edit().add(std::move(frame)));
    // The result has been moved out, so the task must not be polled again.
    liquid.loading.reset();
}

void show_frame(LiquidLook& liquid, std::size_t frame, Assets<LiquidMaterial>& materials) {
    // The clock often gives the same frame several times in a row, and then the material is left
    // untouched.
    if (std::exchange(liquid.shown, frame) == frame) return;
    LiquidMaterial* material = materials.edit(liquid.material);
    if (!material) return;
    material->sparkle = liquid.frames[frame];
    if (!is_molten(liquid.kind)) material->params.sparkle_strength = sparkle_strength;
}

} // namespace

Handle<LiquidMaterial> liquid_material(LiquidLooks& looks, const data::LiquidTypeInfo& type,
                                       Assets<LiquidMaterial>& materials, const Install& install) {
    LiquidLook& liquid = looks.materials[type.id];
    // Later calls for the same type get the same handle and start no second load.
    if (liquid.material) return liquid.material;

    liquid.kind = static_cast<LiquidKind>(type.sound_bank);
    const bool molten = is_molten(liquid.kind);
    liquid.material = materials.add({.params = {.look = look_of(looks, liquid.kind), .molten = molten}});
    if (type.texture) {
        // The task can outlast this call, so it holds copies and no reference to `type`. Molten
        // liquids keep their colours unscaled.
        liquid.loading = spawn_task([install, pattern = *type.texture, count = type.frame_count, molten] {
            return load_liquid_frames(install, pattern, count, !molten);
        });
    }
    return liquid.material;
}

void refresh_water_looks(LiquidLooks& looks, Assets<LiquidMaterial>& materials, const WaterLook& water,
                         const WaterLook& ocean) {
    if (looks.water == water && looks.ocean == ocean) return;
    // The new looks are stored first, because `look_of` reads them from `looks` in the loop below.
    looks.water = water;
    looks.ocean = ocean;
    for (const auto& [type, liquid] : looks.materials) {
        if (liquid.kind != LiquidKind::Water && liquid.kind != LiquidKind::Ocean) continue;
        if (LiquidMaterial* material = materials.edit(liquid.material)) {
            material->params.look = look_of(looks, liquid.kind);
        }
    }
}

void animate_liquids(const GameClock& clock, LiquidLooks& looks, Mut<Assets<Image>> images,
                     Assets<LiquidMaterial>& materials) {
    // One clock drives all types. After 1 s the number is 15, which is frame 3 of a liquid with 4
    // frames.
    const auto frame = saturate_cast<std::size_t>(clock.elapsed() * frames_per_second);
    for (auto& [type, liquid] : looks.materials) {
        take_loaded_frames(liquid, images);
        // Until its frames have arrived, or if none could be read, a liquid keeps its plain
        // material. The check also keeps the modulo from dividing by zero.
        if (!liquid.frames.empty()) show_frame(liquid, frame % liquid.frames.size(), materials);
    }
}

} // namespace veldra::render
