#include "showcase/hero_framing.hpp"

#include "veldra-engine/render/image.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace halvoria {
namespace {

/// tan(studio_fov / 2): the camera distance at which a frame height exactly fills the picture.
constexpr float half_fov_tangent = 0.26602152f;
/// A pixel is the hero's where the cleared, transparent picture has been drawn over.
constexpr std::uint8_t hero_alpha = 24;
constexpr std::size_t studio_bytes = std::size_t{studio_width} * studio_height * 4;
/// Fewer rows than this are no hero but a stray speck.
constexpr std::uint32_t least_outline_rows = 8;
/// The share of the frame that the outline may take, and the frame's least height in yards.
constexpr float outline_margin = 1.25f;
constexpr float least_frame_height = 2.6f;
/// The feet stand this share of the frame above the picture's bottom edge.
constexpr float foot_room = 0.04f;
/// Framings closer than this share of the frame height are the same picture.
constexpr float settle_share = 0.02f;
/// The camera looks up at a framed hero by this share of the frame height.
constexpr float lift_share = 0.05f;
/// The rough frame: room below the feet, above the head, and beside the shoulders.
constexpr float rough_height_share = 1.8f;
constexpr float rough_width_share = 1.7f;
constexpr float rough_foot_room = 0.3f;
/// Key bones of a playable race's skeleton.
constexpr std::int32_t left_shoulder = 2;
constexpr std::int32_t right_shoulder = 3;
constexpr std::int32_t head = 6;
constexpr float head_to_height = 1.14f;
constexpr float top_pivot_to_height = 1.06f;
constexpr float shoulders_to_width = 2.1f;
constexpr float height_to_width = 0.6f;
/// Heights outside this, in model units, mean the skeleton was no help.
constexpr float least_skeleton_height = 0.3f;
constexpr float most_skeleton_height = 12.0f;
/// Table indices of the five creatures; they have no head bone worth trusting.
constexpr std::size_t first_creature = 24;
constexpr std::size_t last_creature = 28;

/// The larger value, keeping the first when the comparison is undefined.
float larger(float first, float second) {
    return second > first ? second : first;
}

StudioView view_of(float half_height, float centre, float lift, float sideways) {
    const float distance = half_height / half_fov_tangent;
    return {.position = Vec3(sideways, centre - lift + studio_floor, distance),
            .direction = Vec3(0.0f, lift, -distance)};
}

std::uint8_t alpha_at(ByteView pixels, std::size_t row_length, std::uint32_t row, std::uint32_t column) {
    return pixels[std::size_t{row} * row_length + std::size_t{column} * 4 + 3];
}

} // namespace

float rough_frame_height(HeroSize size) {
    return larger(rough_height_share * size.height, rough_width_share * size.width / studio_aspect);
}

StudioView rough_view(HeroSize size) {
    const float half = 0.5f * rough_frame_height(size);
    return view_of(half, half - rough_foot_room * size.height, 0.0f, 0.0f);
}

StudioView framed_view(const HeroFramed& framed) {
    return view_of(0.5f * framed.frame_height, framed.centre_y, lift_share * framed.frame_height, framed.centre_x);
}

HeroFramed fallback_framing(HeroSize size) {
    const float frame =
        larger(larger(outline_margin * size.height, outline_margin * size.width / studio_aspect), least_frame_height);
    return {.frame_height = frame, .centre_y = (0.5f - foot_room) * frame, .centre_x = 0.0f};
}

bool Outline::touches_edge() const {
    return left == 0 || top == 0 || bottom == studio_height - 1 || right == studio_width - 1;
}

std::optional<Outline> find_outline(ByteView pixels) {
    if (pixels.size() < studio_bytes) return std::nullopt;
    const std::size_t row_length = pixels.size() / studio_height;
    std::optional<Outline> found;
    for (std::uint32_t row = 0; row < studio_height; ++row)
        for (std::uint32_t column = 0; column < studio_width; ++column) {
            if (alpha_at(pixels, row_length, row, column) <= hero_alpha) continue;
            if (!found) found = Outline{.top = row, .bottom = row, .left = column, .right = column};
            found->bottom = row;
            found->left = std::min(found->left, column);
            found->right = std::max(found->right, column);
        }
    if (!found || found->bottom - found->top < least_outline_rows) return std::nullopt;
    return found;
}

HeroFramed outline_framing(const Outline& outline, HeroSize size) {
    const float frame = rough_frame_height(size);
    const float yards_per_pixel = frame / float(studio_height);
    const float centre = 0.5f * frame - rough_foot_room * size.height;
    const float middle_row = 0.5f * float(studio_height);
    const float middle_column = 0.5f * float(studio_width);
    const float top = (middle_row - float(outline.top)) * yards_per_pixel + centre;
    const float bottom = (middle_row - float(outline.bottom + 1)) * yards_per_pixel + centre;
    const float left = (float(outline.left) - middle_column) * yards_per_pixel;
    const float right = (float(outline.right + 1) - middle_column) * yards_per_pixel;
    const float tight = larger(larger(outline_margin * (top - bottom), outline_margin * (right - left) / studio_aspect),
                               least_frame_height);
    return {.frame_height = tight, .centre_y = bottom + (0.5f - foot_room) * tight, .centre_x = 0.5f * (left + right)};
}

bool settled(const HeroFramed& previous, const HeroFramed& latest) {
    const float tolerance = settle_share * latest.frame_height;
    return std::abs(latest.frame_height - previous.frame_height) < tolerance &&
           std::abs(latest.centre_y - previous.centre_y) < tolerance &&
           std::abs(latest.centre_x - previous.centre_x) < tolerance;
}

std::optional<Image> hero_portrait(ByteView pixels) {
    if (pixels.size() < studio_bytes) return std::nullopt;
    const std::size_t row_length = pixels.size() / studio_height;
    const auto hero_pixels = [&](std::uint32_t row) {
        std::uint32_t count = 0;
        for (std::uint32_t column = 0; column < studio_width; ++column)
            count += alpha_at(pixels, row_length, row, column) > hero_alpha ? 1 : 0;
        return count;
    };
    // A row counts from three pixels on, so that a lone bright speck does not stretch the hero.
    constexpr std::uint32_t least_row_pixels = 3;
    std::optional<std::uint32_t> first;
    std::uint32_t last = 0;
    for (std::uint32_t row = 0; row < studio_height; ++row)
        if (hero_pixels(row) >= least_row_pixels) {
            if (!first) first = row;
            last = row;
        }
    if (!first) return std::nullopt;
    const std::uint32_t tall = last - *first + 1;
    const std::uint32_t band = tall / 7 >= 5 ? tall / 7 : 4;

    std::uint64_t column_sum = 0;
    std::uint64_t count = 0;
    for (std::uint32_t row = *first; row < std::min(*first + band, studio_height); ++row)
        for (std::uint32_t column = 0; column < studio_width; ++column)
            if (alpha_at(pixels, row_length, row, column) > hero_alpha) {
                column_sum += column;
                ++count;
            }
    if (count == 0) return std::nullopt;
    const auto centre_column = std::int64_t(column_sum / count);

    const auto side = std::int64_t(std::clamp<std::uint32_t>(std::uint32_t(0.42 * tall), 48, studio_width));
    const std::int64_t top = std::int64_t(*first) - std::int64_t(0.07 * double(side));
    const std::int64_t left = centre_column - side / 2;
    std::vector<std::uint8_t> square(std::size_t(side * side * 4), 0);
    for (std::int64_t y = 0; y < side; ++y) {
        const std::int64_t row = top + y;
        if (row < 0 || row >= std::int64_t{studio_height}) continue;
        for (std::int64_t x = 0; x < side; ++x) {
            const std::int64_t column = left + x;
            if (column < 0 || column >= std::int64_t{studio_width}) continue;
            const std::size_t from = std::size_t(row) * row_length + std::size_t(column) * 4;
            std::copy_n(pixels.begin() + std::ptrdiff_t(from), 4, square.begin() + std::ptrdiff_t((y * side + x) * 4));
        }
    }
    return Image::rgba8(std::uint32_t(side), std::uint32_t(side), std::move(square));
}

std::optional<HeroSize> skeleton_size(std::span<const KeyBone> bones, std::size_t hero, float display_scale,
                                      float world_scale) {
    const auto first_of = [&](std::int32_t id) -> const KeyBone* {
        const auto found = std::ranges::find(bones, id, &KeyBone::key_bone_id);
        return found == bones.end() ? nullptr : &*found;
    };
    float top = -std::numeric_limits<float>::infinity();
    for (const KeyBone& bone : bones)
        top = std::max(top, bone.pivot.z);
    float height = top_pivot_to_height * top;
    const bool creature = hero >= first_creature && hero <= last_creature;
    if (const KeyBone* crown = first_of(head); !creature && crown) height = head_to_height * crown->pivot.z;
    const float scaled = height * display_scale;
    if (!(scaled > least_skeleton_height && scaled < most_skeleton_height)) return std::nullopt;

    // The display scale goes in once: a width taken from the scaled height has it already.
    float width = height_to_width * scaled;
    const KeyBone* left = first_of(left_shoulder);
    const KeyBone* right = first_of(right_shoulder);
    if (left && right)
        width = display_scale * shoulders_to_width *
                glm::length(Vec2(left->pivot.x - right->pivot.x, left->pivot.y - right->pivot.y));
    return HeroSize{.height = scaled * world_scale, .width = width * world_scale};
}

HeroSize clamped_size(HeroSize size) {
    constexpr float least_height = 0.6f, most_height = 6.0f, least_width = 0.3f, most_width = 6.0f;
    // A NaN falls to the least size rather than through the clamp.
    const auto clamp = [](float value, float least, float most) {
        return value >= least ? std::min(value, most) : least;
    };
    return {.height = clamp(size.height, least_height, most_height),
            .width = clamp(size.width, least_width, most_width)};
}

} // namespace halvoria
