/*
 * Shrinks a camera's picture into a thumbnail, whose texels a later callback meters into that
 * camera's stored brightness. Each call moves the exposure towards the latest brightness stored,
 * not this picture's, and returns it as a linear factor.
 */
#include "veldra-engine/gpu/exposure_meter.hpp"

#include "veldra-engine/ecs/world.hpp"
#include "veldra-engine/render/auto_exposure.hpp"
#include "veldra-engine/time/clocks.hpp"

#include <glm/gtc/packing.hpp>

namespace veldra::gpu {
namespace {

const TextureShape thumbnail_shape{
    .size = {64, 36}, .format = hdr_format, .usage = VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT};

std::vector<Vec3> decode_half_floats(ByteView texels) {
    std::vector<Vec3> pixels;
    // Each texel is eight bytes, four half floats; the Vec3 drops the fourth.
    for (ByteReader reader(texels); !reader.at_end();)
        pixels.emplace_back(glm::unpackHalf4x16(reader.u64()));
    return pixels;
}

} // namespace

float ExposureMeter::expose(Entity camera, Texture& picture) {
    const World& world = context_.world;
    erase_if(eyes_, [&](const auto& entry) { return !world.has<AutoExposure>(entry.first); });
    const AutoExposure& settings = *world.get<AutoExposure>(camera);

    const VkCommandBuffer commands = context_.commands();
    Texture& thumbnail = context_.scratch.get(thumbnail_shape);
    thumbnail.copy_from(commands, picture);
    context_.download(thumbnail, sizeof(std::uint64_t), [this, camera, settings](ByteView texels) {
        // Looked up afresh, without inserting, since the camera's entry may have been erased while
        // the download was under way.
        if (Eye* eye = find_value(eyes_, camera)) eye->brightness = settings.meter(decode_half_floats(texels));
    });

    Eye& eye = eyes_[camera];
    // Until a first brightness arrives, exposure stays 0 and the factor is exp2(0) = 1.
    if (eye.brightness)
        eye.exposure = settings.adapt(eye.exposure, *eye.brightness, world.resource<GameClock>().delta());
    return std::exp2(eye.exposure);
}

} // namespace veldra::gpu
