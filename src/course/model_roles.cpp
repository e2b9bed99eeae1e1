/*
 * Gathers the models that a layout can place, each with its role and theme, by walking the docks,
 * the tiers, the themes and the general lists. The ids are derived from that result, so a list
 * added to layout_model_uses reaches both.
 */
#include "course/model_roles.hpp"

#include "course/theme.hpp"
#include "course/tiers.hpp"

#include <algorithm>

namespace halvoria::course {
namespace {

void add_list(std::vector<ModelUse>& uses, ModelList list, ModelRole role, const Theme* theme = nullptr) {
    for (const ModelChoice& model : list)
        uses.push_back({model, role, theme});
}

void add_set(std::vector<ModelUse>& uses, const PieceSet& set, const Theme* theme = nullptr) {
    add_list(uses, set.crates, ModelRole::Crate, theme);
    add_list(uses, set.beams, ModelRole::Beam, theme);
    add_list(uses, set.decks, ModelRole::Deck, theme);
}

} // namespace

std::vector<ModelUse> layout_model_uses() {
    std::vector<ModelUse> uses;
    add_list(uses, start_docks, ModelRole::StartDock);
    add_list(uses, summit_docks, ModelRole::SummitDock);
    add_list(uses, launch_pads, ModelRole::LaunchPad);
    for (const LayoutTier& tier : layout_tiers) {
        add_set(uses, tier.params.pieces);
        add_list(uses, tier.params.stairs, ModelRole::Stair);
        add_list(uses, tier.params.run_pieces, ModelRole::RunPiece);
    }
    for (const Theme* theme : all_themes) {
        // A theme without a piece set of its own adds nothing.
        if (theme->piece_set) add_set(uses, *theme->piece_set, theme);
    }
    add_set(uses, general_pieces);
    add_list(uses, hurdles, ModelRole::Hurdle);
    return uses;
}

std::vector<std::uint32_t> layout_model_ids() {
    std::vector<std::uint32_t> ids;
    for (const ModelUse& use : layout_model_uses())
        ids.push_back(use.model.fdid);
    // `unique` merges only neighbours, so the sort must come first: 7, 3, 7 becomes 3, 7, 7 and
    // then 3, 7.
    std::ranges::sort(ids);
    ids.erase(std::ranges::unique(ids).begin(), ids.end());
    return ids;
}

} // namespace halvoria::course
