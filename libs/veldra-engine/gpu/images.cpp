#include "veldra-engine/gpu/images.hpp"

#include "veldra-base/log.hpp"

#include <bit>

namespace veldra::gpu {
namespace {

constexpr Logger logger{"veldra_engine::gpu"};

/// A software device decodes a compressed block anew for every texel that it fetches, which halves the frame rate on
/// layered terrain. So it gets compressed images as RGBA8, four to eight times as large, until they take this much.
constexpr std::size_t expansion_budget_bytes = 128 << 20;

/// Pictures this large, whose pixels go once the device holds them, are lent to a device that reads them in place:
/// copied into staging memory fresh from the system, the first pictures of the loading screen and the title cost
/// 0.4-2.3 ms a MiB of the main thread, most of it the system's faults on that memory.
constexpr std::size_t lent_pixels_bytes = 64 << 10;

/// Once a frame has staged this much, newly added images wait for the next frame: staging takes about 0.6 ms a
/// mebibyte. The first of a frame is uploaded whatever its size, so the list always moves.
constexpr std::size_t arrivals_staged_bytes = 4 << 20;

bool is_compressed(PixelFormat format) {
    return format != PixelFormat::Rgba8 && format != PixelFormat::R8 && format != PixelFormat::Rg8;
}

std::size_t bytes_as_rgba8(const Image& image) {
    return Image{.width = image.width, .height = image.height}.mip_offset(image.mip_count);
}

VkFormat format_of(PixelFormat format, ColorSpace color_space) {
    const bool srgb = color_space == ColorSpace::Srgb;
    switch (format) {
    case PixelFormat::R8: return VK_FORMAT_R8_UNORM;
    case PixelFormat::Rg8: return VK_FORMAT_R8G8_UNORM;
    case PixelFormat::Bc1: return srgb ? VK_FORMAT_BC1_RGBA_SRGB_BLOCK : VK_FORMAT_BC1_RGBA_UNORM_BLOCK;
    case PixelFormat::Bc2: return srgb ? VK_FORMAT_BC2_SRGB_BLOCK : VK_FORMAT_BC2_UNORM_BLOCK;
    case PixelFormat::Bc3: return srgb ? VK_FORMAT_BC3_SRGB_BLOCK : VK_FORMAT_BC3_UNORM_BLOCK;
    case PixelFormat::Rgba8: break;
    }
    return srgb ? VK_FORMAT_R8G8B8A8_SRGB : VK_FORMAT_R8G8B8A8_UNORM;
}

/// The bytes of all layers and levels.
std::size_t stored_bytes(const Image& image) {
    return image.mip_offset(image.mip_count) * std::max(image.array_layers, 1u);
}

/// Why the device cannot hold the image, if so.
std::optional<std::string_view> flaw_of(const Image& image, std::uint32_t max_side) {
    const std::uint32_t longer_side = std::max(image.width, image.height);
    if (image.width == 0 || image.height == 0 || longer_side > max_side) return "the device cannot hold that size";
    if (image.mip_count == 0 || std::cmp_greater(image.mip_count, std::bit_width(longer_side))) {
        return "its number of mip levels does not fit its size";
    }
    if (image.array_layers > 0 && (image.mip_count != 1 || is_compressed(image.format) || image.is_render_target))
        return "an array has one mip level of plain texels";
    if (!image.pixels.empty() && image.pixels.size() < stored_bytes(image)) return "pixels are missing";
    if (image.is_render_target && image.format != PixelFormat::Rgba8) return "a render target must be RGBA8";
    return std::nullopt;
}

/// Whether an upload would give the device the image's texels: a render target without pixels keeps what was drawn
/// into it, and pixels that were let go are on the device already.
bool has_texels(const Image& image) {
    return !image.pixels.empty() || !(image.is_render_target || image.pixels_released);
}

VkSamplerAddressMode address_mode_of(AddressMode mode) {
    return mode == AddressMode::Repeat ? VK_SAMPLER_ADDRESS_MODE_REPEAT : VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
}

} // namespace

GpuImages::GpuImages(Context& context) : context_(context), assets_(context.world.resource<Assets<Image>>()) {}

void GpuImages::refresh() {
    if (!white_) white_ = create(Image::filled(1, 1, Color::white));
    // A copy can only fall behind its image through an edit or a free, so while the store has had neither since
    // the last sweep the walk over every entry is skipped. The copies are not visited one by one here: that would
    // fetch each of them from memory every frame.
    const std::pair stamp{assets_.edits(), assets_.frees()};
    if (swept_at_ != stamp) {
        residents_.sweep(
            assets_,
            [&](auto& entry) {
                if (entry.revision != assets_.revision(entry.id)) update(entry, *assets_.get(entry.id));
            },
            [&](const auto& dropped) { held_expanded_bytes_ -= dropped.copy->expanded_bytes; });
        swept_at_ = stamp;
    }
    expanded_bytes_ = held_expanded_bytes_;
}

GpuImage* GpuImages::find(AssetId id) {
    const Image* image = assets_.get(id);
    if (!image) return nullptr;
    auto& entry = residents_.at(id, [&](const auto& dropped) { held_expanded_bytes_ -= dropped.copy->expanded_bytes; });
    if (entry.revision != assets_.revision(id)) update(entry, *image);
    return entry.copy.get();
}

void GpuImages::copy_arrivals(std::deque<AssetId>& arrived) {
    for (bool first = true; !arrived.empty() && (first || context_.frame->staged_bytes() < arrivals_staged_bytes);
         arrived.pop_front()) {
        const Image* image = assets_.get(arrived.front());
        if (!image || !is_copied_on_arrival(*image)) continue;
        first = false;
        find(arrived.front());
    }
}

/// A software device's copy of a compressed image is expanded, larger than the pixels, so it is made only for a draw
/// that needs it.
bool GpuImages::is_copied_on_arrival(const Image& image) const {
    return image.releases_pixels && !image.pixels.empty() && !image.is_render_target &&
           !(context_.device.is_software() && is_compressed(image.format));
}

VkSampler GpuImages::sampler(const Sampler& settings) {
    for (const auto& [known, handle] : samplers_) {
        if (known == settings) return handle;
    }
    Device& device = context_.device;
    // Anisotropic filtering makes a software device some thirty times slower.
    const bool anisotropic = settings.anisotropy > 1 && device.features().samplerAnisotropy && !device.is_software();
    // Blending two mip levels doubles the texel reads of a software device's most common sample, for a seam that
    // its pictures hardly show.
    const bool blends_levels = settings.mip_filter == Filter::Linear && !device.is_software();
    const VkFilter filter = settings.filter == Filter::Linear ? VK_FILTER_LINEAR : VK_FILTER_NEAREST;
    const VkSamplerCreateInfo info{
        .sType = VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO,
        .magFilter = filter,
        .minFilter = filter,
        .mipmapMode = blends_levels ? VK_SAMPLER_MIPMAP_MODE_LINEAR : VK_SAMPLER_MIPMAP_MODE_NEAREST,
        .addressModeU = address_mode_of(settings.address_u),
        .addressModeV = address_mode_of(settings.address_v),
        .addressModeW = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE,
        .anisotropyEnable = anisotropic,
        .maxAnisotropy =
            anisotropic ? std::min<float>(settings.anisotropy, device.properties().limits.maxSamplerAnisotropy) : 1,
        .maxLod = VK_LOD_CLAMP_NONE};
    return samplers_.emplace_back(settings, Owned<VkSampler>(device, vkCreateSampler, vkDestroySampler, info)).second;
}

void GpuImages::update(Residents<GpuImage>::Entry& entry, const Image& image) {
    const std::uint64_t edits = assets_.revision(entry.id) - std::exchange(entry.revision, assets_.revision(entry.id));
    const WrittenRows written = image.take_written_rows();
    const auto flaw = flaw_of(image, context_.device.properties().limits.maxImageDimension2D);
    GpuImage* old = entry.copy.get();
    const PixelFormat held_format =
        old && old->expanded_bytes > 0 && is_compressed(image.format) ? PixelFormat::Rgba8 : image.format;
    if (!flaw && old && old->texture.shape() == shape_of(image, held_format) &&
        old->sampler == sampler(image.sampler)) {
        // Rows are enough only where every edit since the copy was made named its own.
        if (written.edits == edits && copies_rows(*old, image)) {
            upload_rows(*old, image, written.rows);
        } else if (has_texels(image)) {
            upload(*old, image);
        }
        note_releasable(entry, image);
        return;
    }
    if (old) ++binding_epoch_;
    // A new texture cannot be filled from pixels that were let go.
    std::optional<std::string_view> fault = flaw;
    if (!fault && image.pixels_released && image.pixels.empty()) fault = "its pixels were let go";
    if (fault) logger.warn("an image of {}x{} is left out: {}", image.width, image.height, *fault);
    if (old) held_expanded_bytes_ -= old->expanded_bytes;
    entry.copy = fault ? nullptr : create(image);
    note_releasable(entry, image);
}

void GpuImages::note_releasable(const Residents<GpuImage>::Entry& entry, const Image& image) {
    const bool lent = std::exchange(lent_, false);
    if (entry.copy && image.releases_pixels && !image.pixels.empty())
        releasable_.push_back({entry.id, entry.revision, lent});
}

void GpuImages::release_uploaded(Assets<Image>& assets) {
    Device& device = context_.device;
    for (const auto& [id, revision, lent] : std::exchange(releasable_, {})) {
        Image* image = assets.revision(id) == revision ? assets.edit_unseen(id) : nullptr;
        if (!image || !image->releases_pixels || image->pixels.empty()) continue;
        // As `Image::release_pixels` does, but the pages go back to the system on the device's releasing thread.
        auto pixels = std::make_shared<std::vector<std::uint8_t>>(std::exchange(image->pixels, {}));
        image->pixels_released = true;
        if (lent) {
            // The device reads them as it runs the frame that uploaded them, which may be still to come.
            device.retire(
                [&device, pixels = std::move(pixels)]() mutable { device.let_go([pixels = std::move(pixels)] {}); });
        } else {
            device.let_go([pixels = std::move(pixels)] {});
        }
    }
}

std::unique_ptr<GpuImage> GpuImages::create(const Image& image) {
    const bool expands = context_.device.is_software() && is_compressed(image.format) &&
                         expanded_bytes_ + bytes_as_rgba8(image) <= expansion_budget_bytes;
    const TextureShape shape = shape_of(image, expands ? PixelFormat::Rgba8 : image.format);
    auto copy = std::make_unique<GpuImage>(GpuImage{.texture = Texture(context_.device, shape),
                                                    .sampler = sampler(image.sampler),
                                                    .expanded_bytes = expands ? bytes_as_rgba8(image) : 0});
    expanded_bytes_ += copy->expanded_bytes;
    held_expanded_bytes_ += copy->expanded_bytes;
    if (shape.flags & VK_IMAGE_CREATE_MUTABLE_FORMAT_BIT) {
        copy->encoded_view = copy->texture.view_as(context_.device, VK_FORMAT_R8G8B8A8_UNORM);
    }
    upload(*copy, image);
    return copy;
}

TextureShape GpuImages::shape_of(const Image& image, PixelFormat format) const {
    if (image.is_render_target) return {.size = image.size(), .usage = target_usage};
    const VkFormat texels = format_of(format, image.color_space);
    const bool has_encoded_view =
        context_.device.is_software() && texels == VK_FORMAT_R8G8B8A8_SRGB && image.array_layers == 0;
    return {.size = image.size(),
            .format = texels,
            .usage = VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT,
            .mip_count = image.mip_count,
            .array_layers = image.array_layers,
            .flags = has_encoded_view ? VkImageCreateFlags{VK_IMAGE_CREATE_MUTABLE_FORMAT_BIT} : 0};
}

void GpuImages::upload(GpuImage& copy, const Image& image) {
    const VkCommandBuffer commands = context_.frame->uploads();
    if (copy.expanded_bytes > 0 && is_compressed(image.format)) {
        TextureShape shape = shape_of(image, image.format);
        shape.usage = VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;
        Texture blocks(context_.device, shape);
        copy_levels(blocks, image);
        // The device decodes the blocks by drawing into the blit's target, and a software device holds each target
        // of its past passes as still being drawn into until it reuses that pass's record, which may take the rest of
        // the run: each frame that sampled the texture would then wait at that draw until all drawn before it was
        // done. So the blit draws into a texture of its own, and the texels are copied, which is no drawing.
        TextureShape decoded_shape = copy.texture.shape();
        decoded_shape.usage = VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;
        decoded_shape.flags = 0;
        Texture decoded(context_.device, decoded_shape);
        decoded.copy_from(commands, blocks);
        copy.texture.copy_bytes_from(commands, decoded);
    } else {
        copy_levels(copy.texture, image);
    }
    copy.texture.prepare(commands, ImageUse::Sampled);
}

/// Whether the copy may take some rows of the image while keeping the rest: one level and layer of plain texels, held
/// as they are.
bool GpuImages::copies_rows(const GpuImage& copy, const Image& image) const {
    return image.mip_count == 1 && image.array_layers == 0 && !image.is_render_target && !is_compressed(image.format) &&
           copy.expanded_bytes == 0 && image.pixels.size() >= stored_bytes(image);
}

void GpuImages::upload_rows(GpuImage& copy, const Image& image, const DirtyRanges& rows) {
    if (rows.empty()) return;
    const std::size_t row_bytes = mip_byte_size(image.format, {image.width, 1});
    // A copy from a buffer starts at a multiple of four bytes.
    const auto aligned = [](std::size_t bytes) { return align_up(bytes, 4); };
    std::size_t size = 0;
    for (const auto& [first, end] : rows.ranges())
        size += aligned((end - first) * row_bytes);
    const BufferSlice staged = context_.frame->allocate(size);
    std::vector<VkBufferImageCopy> regions;
    std::size_t offset = 0;
    for (const auto& [first, end] : rows.ranges()) {
        const std::size_t bytes = (end - first) * row_bytes;
        std::copy_n(image.pixels.data() + first * row_bytes, bytes, staged.mapped + offset);
        regions.push_back({.bufferOffset = staged.offset + offset,
                           .imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1},
                           .imageOffset = {0, static_cast<std::int32_t>(first), 0},
                           .imageExtent = {image.width, static_cast<std::uint32_t>(end - first), 1}});
        offset += aligned(bytes);
    }
    const VkCommandBuffer commands = context_.frame->uploads();
    copy.texture.prepare(commands, ImageUse::CopyTarget);
    vkCmdCopyBufferToImage(commands, staged.buffer, copy.texture.image(), VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                           count_of(regions), regions.data());
    copy.texture.prepare(commands, ImageUse::Sampled);
}

void GpuImages::copy_levels(Texture& texture, const Image& image) {
    const std::uint32_t mip_count = texture.shape().mip_count;
    // An array has one level, so its layers lie one after another.
    const std::size_t size = image.mip_offset(mip_count) * std::max(image.array_layers, 1u);
    // Such pixels stay as they are until `release_uploaded` takes them over.
    std::optional<Buffer> lent;
    if (image.releases_pixels && !image.is_render_target && size >= lent_pixels_bytes && image.pixels.size() >= size)
        lent = Buffer::borrow(context_.device, std::span(image.pixels).first(size));
    lent_ = lent.has_value();
    BufferSlice staged;
    if (lent) {
        staged = lent->whole();
        context_.frame->count_staged(size);
    } else if (image.pixels.empty()) {
        staged = context_.frame->allocate(size);
        std::fill_n(staged.mapped, staged.size, 0);
    } else {
        staged = context_.frame->allocate(size);
        std::copy_n(image.pixels.data(), staged.size, staged.mapped);
        if (image.is_render_target) swap_red_and_blue({staged.mapped, staged.size});
    }

    std::vector<VkBufferImageCopy> regions;
    for (std::uint32_t level = 0; level < mip_count; ++level) {
        const UVec2 size = image.mip_size(level);
        regions.push_back({.bufferOffset = staged.offset + image.mip_offset(level),
                           .imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, level, 0, std::max(image.array_layers, 1u)},
                           .imageExtent = {size.x, size.y, 1}});
    }
    const VkCommandBuffer commands = context_.frame->uploads();
    texture.prepare(commands, ImageUse::CopyTarget);
    vkCmdCopyBufferToImage(commands, staged.buffer, texture.image(), VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                           count_of(regions), regions.data());
}

} // namespace veldra::gpu
