/*
 * Gathers into an EffectNeeds the models, visual kits and sound kits that abilities use.
 * add_ability_needs follows each spell to its visual, and from there to kit ids and the missile,
 * then adds what the ability and its effect name directly. It leaves kits as bare ids, which
 * add_kit_needs resolves to models and sounds, so that call belongs after the last ability. The
 * two sets drop duplicates by themselves; the model list keeps them.
 */
#include "race/effect_models.hpp"

#include "combat/hook_models.hpp"

namespace halvoria::race {
namespace {

/// The spells that an ability plays, its own first.
std::vector<std::uint32_t> spells_of(const combat::AbilityDef& ability) {
    std::vector<std::uint32_t> spells{ability.spell};
    spells.insert(spells.end(), ability.also.begin(), ability.also.end());
    if (const auto* circle = std::get_if<combat::effect::Circle>(&ability.effect)) spells.push_back(circle->teleport);
    if (ability.on_land) spells.push_back(*ability.on_land);
    return spells;
}

// A spell without a visual, or with one that the data lacks, adds nothing and is no error.
void add_spell_needs(EffectNeeds& needs, const data::GameData& data, std::uint32_t spell) {
    const auto visual_id = data.spell_visual_for_spell(spell);
    if (!visual_id) return;
    const auto visual = data.spell_visual(*visual_id);
    if (!visual) return;
    // An event may carry kit id 0, which names no kit and must stay out of the set.
    for (const data::SpellVisualEventInfo& event : visual->events)
        if (event.kit_id != 0) needs.kits.insert(event.kit_id);
    if (!visual->missile) return;
    if (visual->missile->model != 0) needs.models.push_back(render::ModelRequest::m2(visual->missile->model));
    if (visual->missile->sound_entries != 0) needs.sound_kits.insert(visual->missile->sound_entries);
}

/// The models that the effect itself puts into the world, beside those of its visuals.
void add_placed_models(EffectNeeds& needs, const combat::Effect& effect) {
    if (std::holds_alternative<combat::effect::Circle>(effect))
        needs.models.push_back(render::ModelRequest::m2(combat::circle_model));
    if (std::holds_alternative<combat::effect::Grapple>(effect)) {
        needs.models.push_back(render::ModelRequest::m2(combat::hook_model));
        needs.models.push_back(render::ModelRequest::m2(combat::anchor_model));
    }
    if (const auto* polymorph = std::get_if<combat::effect::Polymorph>(&effect))
        needs.models.push_back(render::ModelRequest::creature(polymorph->display));
}

} // namespace

void add_ability_needs(EffectNeeds& needs, const data::GameData& data, const combat::AbilityDef& ability) {
    for (const std::uint32_t spell : spells_of(ability))
        add_spell_needs(needs, data, spell);
    if (ability.kit) needs.kits.insert(*ability.kit);
    // The aura of a bolt or a stun is a kit id, not a spell, so it goes straight into the kits; 0
    // means none.
    if (const auto* bolt = std::get_if<combat::effect::Bolt>(&ability.effect); bolt && bolt->aura != 0)
        needs.kits.insert(bolt->aura);
    if (const auto* stun = std::get_if<combat::effect::Stun>(&ability.effect); stun && stun->aura != 0)
        needs.kits.insert(stun->aura);
    add_placed_models(needs, ability.effect);
    for (const combat::Attach& attach : ability.attach)
        needs.models.push_back(render::ModelRequest::m2(attach.model));
}

void add_kit_needs(EffectNeeds& needs, const data::GameData& data) {
    // The loop grows only the models and sound kits, never the set of kits that it walks. A second
    // call would append the kits' models again.
    for (const std::uint32_t kit_id : needs.kits) {
        const auto kit = data.spell_visual_kit(kit_id);
        if (!kit) continue;
        needs.sound_kits.insert(kit->sound_kits.begin(), kit->sound_kits.end());
        for (const data::KitModelAttach& model : kit->models)
            needs.models.push_back(model.texture != 0 ? render::ModelRequest::item_model(model.model, model.texture)
                                                      : render::ModelRequest::m2(model.model));
    }
}

} // namespace halvoria::race
