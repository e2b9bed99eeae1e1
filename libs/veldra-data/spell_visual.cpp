/*
 * Reads what a spell is called and how its cast looks. A spell id leads to a visual id, the visual
 * to its events and missile, and each event names a kit with models, sounds and animations. A
 * model may carry a positioner, whose chain of states is followed row by row. Missing tables are
 * mostly reported as errors, while optional parts that lead nowhere are left out.
 */
#include "veldra-data/spell_visual.hpp"

#include "veldra-data/caches.hpp"

#include <algorithm>

namespace veldra::data {
namespace {

/// The `EffectType` values of a kit's effects that the game shows.
enum class KitEffect : std::int32_t { Model = 2, Sound = 5, Animation = 6 };

// Bounds the states kept for one positioner, however long its chain is.
constexpr std::size_t max_positioner_states = 4;

// An empty optional means that the set has no rows or its first row leads to no model; an error
// means that a table could not be had.
DataResult<std::optional<SpellMissileInfo>> read_missile(const GameData& data, std::uint32_t missile_set) {
    VELDRA_TRY(const auto missiles, data.table("SpellVisualMissile"));
    VELDRA_TRY(const auto effect_names, data.table("SpellVisualEffectName"));
    const std::vector<Db2Row> set = missiles->rows_where("SpellVisualMissileSetID", missile_set);
    if (set.empty()) return std::nullopt;

    // Only the first row of the set is used; the others are ignored.
    const Db2Row missile = set.front();
    const auto effect = effect_names->find(missile.integer("SpellVisualEffectNameID"));
    const auto model = effect ? effect->integer("ModelFileDataID") : std::nullopt;
    if (!model) return std::nullopt;
    // A model can only have come from an effect row, so effect holds a value here.
    return SpellMissileInfo{
        .model = static_cast<std::uint32_t>(*model),
        .speed = effect->positive_or("BaseMissileSpeed", SpellMissileInfo().speed),
        .attachment = missile.i32_or("Attachment", -1),
        .destination_attachment = missile.i32_or("DestinationAttachment", -1),
        .sound_entries = missile.u32_or("SoundEntriesID", 0),
    };
}

// Takes the segment with the lowest OrderIndex. The result is empty if the kit has no segments or
// that one names no animation.
std::optional<std::int64_t> first_kit_anim(const Db2Table& segments, std::uint32_t anim_kit) {
    const auto first = lowest_by(segments.rows_where("ParentAnimKitID", anim_kit), "OrderIndex");
    return first ? first->integer("AnimID") : std::nullopt;
}

/// The animation that a `SpellVisualAnim` row plays first.
std::optional<std::int64_t> first_anim(Db2Row row, const Db2Table& segments) {
    // An empty optional compares less than any number, so a missing id and a negative one both
    // fall through to the next choice. Id 0 is a valid animation and is returned.
    if (const auto initial = row.integer("InitialAnimID"); initial >= 0) return initial;
    if (const auto loop = row.integer("LoopAnimID"); loop >= 0) return loop;
    const auto anim_kit = row.reference("AnimKitID");
    return anim_kit ? first_kit_anim(segments, *anim_kit) : std::nullopt;
}

// Gives nothing when the attachment leads to no model file. Other missing values get defaults, and
// a positioner that fails to load is dropped without losing the model.
std::optional<KitModelAttach> read_model(const GameData& data, Db2Row row, const Db2Table& effect_names) {
    const auto effect = effect_names.find(row.integer("SpellVisualEffectNameID"));
    const auto model = effect ? effect->reference("ModelFileDataID") : std::nullopt;
    if (!model) return std::nullopt;
    const auto positioner = row.reference("PositionerID");
    return KitModelAttach{
        .model = *model,
        .texture = effect->reference("TextureFileDataID").value_or(0),
        .attachment = row.i32_or("AttachmentID", -1),
        .start_anim = row.i32_or("StartAnimID", -1),
        .anim = row.i32_or("AnimID", -1),
        .scale = row.positive_or("Scale", 1.0f),
        .start_delay = row.positive_or("StartDelay", 0.0f),
        .offset = {row.real_or("Offset", 0.0f, 0), row.real_or("Offset", 0.0f, 1), row.real_or("Offset", 0.0f, 2)},
        .yaw = row.real_or("Yaw", 0.0f),
        .pitch = row.real_or("Pitch", 0.0f),
        .roll = row.real_or("Roll", 0.0f),
        // A model that stands still is better than none.
        .positioner = positioner ? data.positioner(*positioner).value_or(std::nullopt) : std::nullopt,
    };
}

} // namespace

DataResult<SpellInfo> GameData::spell_info(std::uint32_t spell_id) const {
    VELDRA_TRY(const Db2Row row, required_row("SpellName", spell_id));
    auto name = row.string("Name_lang");
    // A spell must have a name, so a row without one is reported like a missing row. A missing
    // icon just gives 0.
    if (!name) return no_row("SpellName", spell_id);
    VELDRA_TRY(const auto details, table("SpellMisc"));
    // A spell may have a row for each of several difficulties; the lowest DifficultyID supplies
    // the icon.
    const auto detail = lowest_by(details->rows_where("SpellID", spell_id), "DifficultyID");
    return SpellInfo{*std::move(name), spell_id, detail ? detail->u32_or("SpellIconFileDataID", 0) : 0};
}

DataResult<std::uint32_t> GameData::spell_visual_for_spell(std::uint32_t spell_id) const {
    VELDRA_TRY(const auto visuals, table("SpellXSpellVisual"));
    const std::vector<Db2Row> candidates = visuals->rows_where("SpellID", spell_id);
    // Ranks by difficulty first and priority second, since pairs compare in that order. A row of
    // difficulty 0 with priority 1 beats one of difficulty 4 with priority 9. A missing difficulty
    // counts as 0, and the first of equal rows wins.
    const auto best = std::ranges::max_element(candidates, {}, [](Db2Row row) {
        const bool any_difficulty = row.integer("DifficultyID").value_or(0) == 0;
        return std::pair(any_difficulty, row.integer("Priority").value_or(0));
    });
    // The check for end comes first because a spell without rows leaves nothing to dereference.
    const auto visual = best == candidates.end() ? std::nullopt : best->integer("SpellVisualID");
    if (!visual) return no_row("SpellXSpellVisual", spell_id);
    return static_cast<std::uint32_t>(*visual);
}

DataResult<SpellVisualInfo> GameData::spell_visual(std::uint32_t visual_id) const {
    VELDRA_TRY(const Db2Row row, required_row("SpellVisual", visual_id));
    VELDRA_TRY(const auto events, table("SpellVisualEvent"));
    SpellVisualInfo visual{.id = visual_id};
    for (const Db2Row event : events->rows_where("SpellVisualID", visual_id)) {
        visual.events.push_back({event.i32_or("StartEvent", 0), event.i32_or("EndEvent", 0),
                                 event.i32_or("TargetType", 0), event.u32_or("SpellVisualKitID", 0)});
    }
    // A visual without a missile set, or whose set gives no model, is still valid and has an empty
    // missile. Only an error from read_missile fails the whole visual.
    if (const auto missile_set = row.reference("SpellVisualMissileSetID")) {
        VELDRA_TRY(visual.missile, read_missile(*this, *missile_set));
    }
    return visual;
}

// Fetches all its tables first, so a missing one fails the call even if the kit would not use it.
// A kit id without effect rows gives an empty kit, not an error.
DataResult<SpellVisualKitInfo> GameData::spell_visual_kit(std::uint32_t kit_id) const {
    VELDRA_TRY(const auto effects, table("SpellVisualKitEffect"));
    VELDRA_TRY(const auto attachments, table("SpellVisualKitModelAttach"));
    VELDRA_TRY(const auto effect_names, table("SpellVisualEffectName"));
    VELDRA_TRY(const auto anims, table("SpellVisualAnim"));
    VELDRA_TRY(const auto segments, table("AnimKitSegment"));

    SpellVisualKitInfo kit{.kit_id = kit_id};
    for (const Db2Row row : effects->rows_where("ParentSpellVisualKitID", kit_id)) {
        // What this number refers to depends on EffectType: a row of the model attachments, a
        // sound kit itself, or a row of SpellVisualAnim.
        const std::uint32_t effect = row.u32_or("Effect", 0);
        // Effect types without a case are skipped.
        switch (static_cast<KitEffect>(row.i32_or("EffectType", 0))) {
        case KitEffect::Model:
            if (const auto attachment = attachments->find(effect)) {
                if (auto model = read_model(*this, *attachment, *effect_names)) kit.models.push_back(*std::move(model));
            }
            break;
        case KitEffect::Sound: kit.sound_kits.push_back(effect); break;
        case KitEffect::Animation:
            if (const auto anim = anims->find(effect)) {
                if (const auto id = first_anim(*anim, *segments)) kit.anims.push_back(static_cast<std::uint16_t>(*id));
            }
            break;
        }
    }
    return kit;
}

// Separates an unknown id, which gives an empty optional, from a table that cannot be had, which
// is an error.
DataResult<std::optional<PositionerInfo>> GameData::positioner(std::uint32_t id) const {
    VELDRA_TRY(const auto positioners, table("Positioner"));
    const auto row = positioners->find(id);
    if (!row) return std::nullopt;
    VELDRA_TRY(const auto states, table("PositionerState"));
    VELDRA_TRY(const auto entries, table("PositionerStateEntry"));

    PositionerInfo info{.id = id};
    HashSet<std::uint32_t> visited;
    auto state = states->find(row->reference("FirstStateID"));
    // The insert fails on a state seen before, which ends a chain that loops: 7, 8, 7 yields two
    // states. The size check ends a long chain after four.
    while (state && info.states.size() < max_positioner_states && visited.insert(state->id()).second) {
        info.states.push_back({
            .pos = positioner_entry(*entries, state->reference("PosEntryID")),
            .rot = positioner_entry(*entries, state->reference("RotEntryID")),
            .scale = positioner_entry(*entries, state->reference("ScaleEntryID")),
            .end_life = state->real_or("EndLife", 0.0f),
            .end_life_percent = state->integer("EndLifePercent").value_or(0) != 0,
        });
        state = states->find(state->reference("NextStateID"));
    }
    return info;
}

// An absent or unknown id gives no entry, so that part of the state has no rule.
std::optional<PositionerEntryInfo> GameData::positioner_entry(const Db2Table& entries,
                                                              std::optional<std::uint32_t> id) const {
    const auto row = entries.find(id);
    if (!row) return std::nullopt;
    PositionerEntryInfo entry{
        .entry_type = row->i32_or("EntryType", 0),
        .style = row->i32_or("Style", 0),
        .src_kind = static_cast<UnitKind>(row->i32_or("SrcType", -1)),
        .src_val_type = row->i32_or("SrcValType", 0),
        .src_val = row->i32_or("SrcVal", 0),
        .param_a = row->real_or("ParamA", 0.0f),
        .param_b = row->real_or("ParamB", 0.0f),
        .curve_id = row->reference("CurveID").value_or(0),
    };
    // A missing DstType reads as 0 and so still gives a destination; only a negative one leaves
    // dst empty. A missing SrcType, in contrast, becomes None.
    if (const std::int32_t kind = row->i32_or("DstType", 0); kind >= 0)
        entry.dst = {static_cast<UnitKind>(kind), row->i32_or("DstValType", 0), row->i32_or("DstVal", 0)};
    entry.curve = curve(entry.curve_id);
    return entry;
}

} // namespace veldra::data
