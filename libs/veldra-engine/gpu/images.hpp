#pragma once

#include "veldra-engine/gpu/context.hpp"
#include "veldra-engine/gpu/residents.hpp"
#include "veldra-engine/render/image.hpp"

#include <deque>
#include <optional>
#include <utility>

namespace veldra::gpu {

/// What a texture needs in order to be a camera's target.
inline constexpr VkImageUsageFlags target_usage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_SAMPLED_BIT |
                                                  VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;

/// An image on the device. Outside a camera's own passes it is always ready to be sampled.
struct GpuImage {
    Texture texture;
    VkSampler sampler = VK_NULL_HANDLE;
    /// On a software device, a view that gives an sRGB image's bytes undecoded: see `decode_texel` in material.glsl.
    Owned<VkImageView> encoded_view;
    /// The set that binds this image alone; made when it is first needed.
    DescriptorSet own_set;
    /// What it takes as RGBA8, if its asset is compressed and it is not.
    std::size_t expanded_bytes = 0;

    TextureBinding binding() const { return {texture.view(), sampler}; }
};

/// The images on the device, following their assets.
class GpuImages {
public:
    explicit GpuImages(Context& context);

    /// Once a frame, before any lookup: uploads modified images again and drops freed ones.
    void refresh();

    /// Uploads the image if need be. Null when there is no such image, or the device cannot hold it.
    GpuImage* find(AssetId id);

    /// Uploads the newly added images that only the device reads, a few a frame, and takes them off the list. Their
    /// pixels then go, so their bytes move to the device instead of waiting beside it for a first draw; made only when
    /// first drawn, the copies held would follow which images happened to be drawn so far, such as the frames of an
    /// animation that were shown while it was in view.
    void copy_arrivals(std::deque<AssetId>& arrived);

    GpuImage& white() { return *white_; }
    VkSampler sampler(const Sampler& settings);

    /// Rises when a binding that was handed out is no longer the image's.
    std::uint64_t binding_epoch() const { return binding_epoch_; }

    /// Lets go of the pixels of the images uploaded since the last call that `releases_pixels`: the bytes are staged
    /// for the device by then, or lent to it, and then they are kept until the frames in flight are finished. Call it
    /// after the frame is recorded, before anything else can edit or drop the images.
    void release_uploaded(Assets<Image>& assets);

private:
    void update(Residents<GpuImage>::Entry& entry, const Image& image);
    void note_releasable(const Residents<GpuImage>::Entry& entry, const Image& image);
    bool is_copied_on_arrival(const Image& image) const;
    std::unique_ptr<GpuImage> create(const Image& image);
    /// `format` is the one that the texels have on the device.
    TextureShape shape_of(const Image& image, PixelFormat format) const;
    void upload(GpuImage& copy, const Image& image);
    bool copies_rows(const GpuImage& copy, const Image& image) const;
    /// Copies the rows given of an image whose copy holds all others already.
    void upload_rows(GpuImage& copy, const Image& image, const DirtyRanges& rows);
    void copy_levels(Texture& texture, const Image& image);

    Context& context_;
    const Assets<Image>& assets_;
    std::vector<std::pair<Sampler, Owned<VkSampler>>> samplers_;
    Residents<GpuImage> residents_;
    std::unique_ptr<GpuImage> white_;
    std::uint64_t binding_epoch_ = 0;
    struct Releasable {
        AssetId id;
        /// The one that was uploaded.
        std::uint64_t revision = 0;
        /// The device reads the pixels themselves.
        bool lent = false;
    };
    /// Uploaded images whose pixels may go.
    std::vector<Releasable> releasable_;
    /// Whether the last upload lent the device its image's pixels.
    bool lent_ = false;
    /// The sum of all `GpuImage::expanded_bytes` at the last `refresh`, and of those made since, which decides what
    /// a new image may take.
    std::size_t expanded_bytes_ = 0;
    /// The sum of all `GpuImage::expanded_bytes` of the copies held now.
    std::size_t held_expanded_bytes_ = 0;
    /// The store's counts of edits and of frees at the last sweep.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> swept_at_;
};

} // namespace veldra::gpu
