#pragma once

#include "veldra-base/bytes.hpp"
#include "veldra-base/math.hpp"
#include "veldra-engine/gpu/device.hpp"

#include <span>

namespace veldra::gpu {

/// Every target has the format that displays have, so that one set of pipelines serves all, and presenting is a copy.
inline constexpr VkFormat target_format = VK_FORMAT_B8G8R8A8_SRGB;
inline constexpr VkFormat hdr_format = VK_FORMAT_R16G16B16A16_SFLOAT;
inline constexpr VkFormat depth_format = VK_FORMAT_D32_SFLOAT;

/// Turns RGBA pixels into those of `target_format`, and back.
void swap_red_and_blue(std::span<std::uint8_t> pixels);

/// What an image is about to be used for.
/// `HostRead` is for an image in memory that the host reads (`TextureShape::host_readable`), once its frame has
/// finished.
enum class ImageUse : std::uint8_t {
    None,
    Sampled,
    ColorTarget,
    DepthTarget,
    CopySource,
    CopyTarget,
    Presented,
    HostRead
};

/// Orders the next use of an image after the last one. From `None`, the contents are lost.
void image_barrier(VkCommandBuffer commands, VkImage image, VkImageAspectFlags aspect, ImageUse from, ImageUse to);

/// Copies a whole mip level onto another image's, converting format and size. Both must be ready for copying.
void blit(VkCommandBuffer commands, VkImage source, UVec2 source_size, VkImage target, UVec2 target_size,
          std::uint32_t level = 0);

struct TextureShape {
    UVec2 size{1};
    VkFormat format = target_format;
    VkImageUsageFlags usage = 0;
    std::uint32_t mip_count = 1;
    /// Above zero, the texture is an array.
    std::uint32_t array_layers = 0;
    VkSampleCountFlagBits samples = VK_SAMPLE_COUNT_1_BIT;
    VkImageCreateFlags flags = 0;
    /// Rows of texels one after the other in memory that the host can read, where a single-level colour image of the
    /// shape is offered so: see `offers_host_readable`.
    bool host_readable = false;

    bool operator==(const TextureShape&) const = default;
};

/// Whether a device that answered `queried` with `offered` for a linearly tiled image can have one of `size`
/// texels, a single level and layer sampled once.
bool offers_host_readable(VkResult queried, const VkImageFormatProperties& offered, UVec2 size);
/// Whether the device offers `host_readable` images of `shape`'s format, size and use.
bool offers_host_readable(const Device& device, const TextureShape& shape);

/// An image with its memory and views. It remembers its last use, in the order of recording.
class Texture {
public:
    Texture(Device& device, const TextureShape& shape);

    const TextureShape& shape() const { return shape_; }
    UVec2 size() const { return shape_.size; }
    VkImage image() const { return image_; }
    VkImageView view() const { return view_; }
    VkImageView layer_view(std::uint32_t layer) const { return layer_views_[layer]; }

    /// A view in another format, which needs `VK_IMAGE_CREATE_MUTABLE_FORMAT_BIT`.
    Owned<VkImageView> view_as(Device& device, VkFormat format) const {
        return make_view(device, format, VK_IMAGE_VIEW_TYPE_2D, 0, 1);
    }

    /// Of a `host_readable` texture, the bytes of its texels, a row every `row_pitch` bytes. They hold what the device
    /// drew once a frame that has prepared the texture for `ImageUse::HostRead` has finished.
    ByteView host_bytes() const { return host_bytes_; }
    VkDeviceSize row_pitch() const { return row_pitch_; }

    /// Records the barrier between the last use and this one. Not inside a rendering pass.
    void prepare(VkCommandBuffer commands, ImageUse use);

    /// Stretches another colour texture over this one, level by level, converting the format.
    void copy_from(VkCommandBuffer commands, Texture& source);
    /// Copies the bytes of another colour texture of the same size and texel size, level by level, whatever their
    /// formats mean.
    void copy_bytes_from(VkCommandBuffer commands, Texture& source);

    /// Fills a colour texture with transparent black.
    void clear(VkCommandBuffer commands);

private:
    VkImageAspectFlags aspect() const;
    Owned<VkImageView> make_view(Device& device, VkFormat format, VkImageViewType type, std::uint32_t first_layer,
                                 std::uint32_t layers) const;

    TextureShape shape_;
    ImageUse use_ = ImageUse::None;
    Lease memory_;
    Owned<VkImage> image_;
    Owned<VkImageView> view_;
    std::vector<Owned<VkImageView>> layer_views_;
    ByteView host_bytes_;
    VkDeviceSize row_pitch_ = 0;
};

} // namespace veldra::gpu
