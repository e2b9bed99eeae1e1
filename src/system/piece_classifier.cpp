/*
 * Decides whether a model can serve as a course piece, first by what it is and then by its
 * proportions. classify_piece_model starts from a file id: it loads the shape, drops models whose
 * textures or own path are on the reject lists, and hands the rest to judge_piece_shape, which
 * goes by measures alone. Nothing is kept between calls, and a model that fails one step skips the
 * later ones.
 */
#include "system/piece_classifier.hpp"

#include "course/model_shape.hpp"
#include "veldra-base/text.hpp"
#include "veldra-casc/casc.hpp"
#include "veldra-formats/m2/model.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace halvoria {
namespace {

/// Textures that artists put on geometry that is not meant to be seen as it stands.
constexpr std::array<std::string_view, 6> rejected_texture_words{"delete", "placeholder", "/temp/",
                                                                 "debug",  "missing",     "blockout"};
constexpr std::array<std::string_view, 2> rejected_model_words{"template", "mirror"};
/// A texture that only unfinished models carry.
constexpr std::uint32_t missing_texture_fdid = 3054726;

// Matches anywhere in the path, folders included. Only the path is lowered, so the words
// themselves must be written in lower case. The slashes of "/temp/" demand a whole folder name:
// "world/temp/a.blp" matches, "world/template.blp" does not.
bool contains_any(std::string_view path, std::span<const std::string_view> words) {
    const std::string lower = ascii_lower(path);
    return std::ranges::any_of(words, [&](std::string_view word) { return lower.contains(word); });
}

float flat_share_of(const course::Shape& shape) {
    const float band_floor = shape.highest - flat_top_band;
    std::size_t flat = 0;
    for (std::size_t cell = 0; cell < shape.walk_top.size(); ++cell) {
        const float walk = shape.walk_top[cell];
        if (std::isfinite(walk) && walk > band_floor && shape.is_clear(cell)) ++flat;
    }
    // The divisor is the whole grid, so cells without a finite height lower the share too: 400
    // flat cells of 1600 give 0.25.
    return static_cast<float>(flat) / static_cast<float>(shape.walk_top.size());
}

// The order matters, as a piece can suit several kinds: 4 by 1 is short enough for a hop, but 4 >
// 3.5 * 1 makes it a beam first. At 8 by 4 with a flat share of 0.2 a piece is neither flat enough
// for a deck nor short enough for a hop, and gets nothing.
std::optional<PieceKind> kind_of(float long_side, float short_side, float flat_share) {
    if (short_side < beam_widest && long_side > beam_length_per_width * short_side) return PieceKind::Beam;
    if (short_side >= deck_narrowest && flat_share > deck_flat_share) return PieceKind::Deck;
    if (long_side <= hop_longest) return PieceKind::Hop;
    return std::nullopt;
}

bool has_rejected_texture(const casc::CascStorage& storage, const formats::M2File& model) {
    for (const formats::M2Texture& texture : model.textures) {
        if (texture.file_data_id == missing_texture_fdid) return true;
        // A texture whose path is unknown does not reject the model.
        const auto path = storage.path_for_file_id(texture.file_data_id);
        if (path && is_rejected_texture_path(*path)) return true;
    }
    return false;
}

} // namespace

std::string_view piece_kind_name(PieceKind kind) {
    switch (kind) {
    case PieceKind::Beam: return "beam";
    case PieceKind::Deck: return "deck";
    case PieceKind::Hop: return "hop";
    }
    return "hop";
}

bool is_rejected_texture_path(std::string_view path) {
    return contains_any(path, rejected_texture_words);
}

bool is_rejected_model_path(std::string_view path) {
    return contains_any(path, rejected_model_words);
}

std::optional<PieceJudgement> judge_piece_shape(const course::Shape& shape) {
    const Vec3 extent = shape.extent();
    // fmax and fmin take the other side when one is not a number.
    const float long_side = std::fmax(extent.x, extent.y);
    const float short_side = std::fmin(extent.x, extent.y);
    const float height = extent.z;
    const float flat_share = flat_share_of(shape);

    // The limits themselves still pass: a long side of exactly 24 is kept.
    if (long_side > longest_piece_side || short_side < shortest_piece_side) return std::nullopt;
    if (height < lowest_piece || height > highest_piece || flat_share < least_flat_share) return std::nullopt;
    const auto kind = kind_of(long_side, short_side, flat_share);
    if (!kind) return std::nullopt;
    return PieceJudgement{*kind, long_side, short_side, height, flat_share};
}

std::optional<PieceJudgement> classify_piece_model(const casc::CascStorage& storage, std::uint32_t fdid) {
    const course::SharedShape shape = course::shape_from_model(storage, fdid);
    if (!shape) return std::nullopt;
    const auto bytes = storage.read_file(fdid);
    if (!bytes) return std::nullopt;
    const auto model = formats::M2File::parse(*bytes);
    if (!model || has_rejected_texture(storage, *model)) return std::nullopt;
    const auto path = storage.path_for_file_id(fdid);
    // Likewise, a model without a listfile path is still judged by its shape.
    if (path && is_rejected_model_path(*path)) return std::nullopt;
    return judge_piece_shape(*shape);
}

} // namespace halvoria
