// Which models of the game data could serve as course pieces, and as which kind: a judgement by proportions and by
// how much of the top can be stood on, after leaving out unfinished and auxiliary geometry.
#pragma once

#include "course/shape.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace veldra::casc {
class CascStorage;
}

namespace halvoria {

enum class PieceKind : std::uint8_t {
    /// Long and narrow, to balance along.
    Beam,
    /// Wide and mostly flat, to land on.
    Deck,
    /// A small block to step from.
    Hop
};

/// "beam", "deck" or "hop".
std::string_view piece_kind_name(PieceKind kind);

/// World units, except the flat share: the part of the model's 40 x 40 grid that is flat top, 0 to 1.
struct PieceJudgement {
    PieceKind kind = PieceKind::Hop;
    float long_side = 0.0f;
    float short_side = 0.0f;
    float height = 0.0f;
    float flat_share = 0.0f;

    bool operator==(const PieceJudgement&) const = default;
};

/// World units. Beyond these a model is too big or too thin to race over.
inline constexpr float longest_piece_side = 24.0f;
inline constexpr float shortest_piece_side = 0.6f;
inline constexpr float lowest_piece = 0.4f;
inline constexpr float highest_piece = 12.0f;
/// Less of the top than this to stand on, and the model is decoration.
inline constexpr float least_flat_share = 0.12f;
/// A beam is narrower than this, and longer than this many times its width.
inline constexpr float beam_widest = 2.0f;
inline constexpr float beam_length_per_width = 3.5f;
/// A deck is at least this wide, and flat over more than this share.
inline constexpr float deck_narrowest = 3.0f;
inline constexpr float deck_flat_share = 0.35f;
/// A hop is no longer than this.
inline constexpr float hop_longest = 6.0f;
/// World units: how far below the model's top a walkable cell still counts as its flat top.
inline constexpr float flat_top_band = 0.25f;

/// Whether a texture's listfile path marks the model as unfinished or as a helper, in any letter case.
bool is_rejected_texture_path(std::string_view path);
/// Whether the model's own listfile path marks it as a template or a mirror of another model.
bool is_rejected_model_path(std::string_view path);

/// The judgement of a shape by its measures alone; nothing when it suits no kind.
std::optional<PieceJudgement> judge_piece_shape(const course::Shape& shape);

/// The judgement of a model, with its textures and paths; nothing when it is left out or cannot be read.
/// Reads the model, its skin and the listfile.
std::optional<PieceJudgement> classify_piece_model(const casc::CascStorage& storage, std::uint32_t fdid);

} // namespace halvoria
