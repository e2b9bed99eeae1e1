#pragma once

#include "combat/ability.hpp"
#include "veldra-data/game_data.hpp"
#include "veldra-render/models/model_request.hpp"

#include <cstdint>
#include <set>
#include <vector>

// What the abilities show when they are cast: the models of their visuals, kits, missiles and worn parts.
namespace halvoria::race {

struct EffectNeeds {
    /// In the order found; a model may be listed more than once.
    std::vector<render::ModelRequest> models;
    std::set<std::uint32_t> kits;
    std::set<std::uint32_t> sound_kits;
};

/// Adds what `ability` shows and plays: its spells' visual kits, its missiles, worn parts and the models that its
/// effect places. The kits' own models and sounds follow with `add_kit_needs`.
void add_ability_needs(EffectNeeds& needs, const data::GameData& data, const combat::AbilityDef& ability);

/// Adds the models and sound kits of every kit gathered so far.
void add_kit_needs(EffectNeeds& needs, const data::GameData& data);

} // namespace halvoria::race
