/*
 * Gives every listed spell a name, an icon, a cast sound and a visual, all as rows of the shared
 * table set that refer to each other by number. `add_spells` walks the list with a single
 * `SpellTables`, which hands out the kit and missile set numbers. A visual's events name kits, and
 * a kit's effects name models, sounds or animations. A row is added before the one that stores its
 * id, so the code works from the innermost row outwards. The kits for states follow under fixed
 * numbers.
 */
#include "standin/content/spells.hpp"

#include <fmt/format.h>

#include "standin/content/add_files.hpp"
#include "standin/content/sounds.hpp"
#include "standin/content/spell_icons.hpp"
#include "standin/content/spell_models.hpp"
#include "standin/content/tables.hpp"

namespace standin {
namespace {

using art::Sound;
using art::Timbre;

namespace hue {
constexpr std::uint32_t dust = 0xD9A45B, arcane = 0xB06CFF, fire = 0xFF6A1F, frost = 0x58C4FF, storm = 0x6F8CFF,
                        wind = 0x6FE0C0, shadow = 0x7A3FD0, holy = 0xFFD35A, fel = 0x6FDD2A, steel = 0x8FA3B8;
}

namespace point {
// Attachment numbers on a body. They go into the attachment columns of models and missiles, and
// into the two ends of a positioner's path.
constexpr int base = 19, head = 20, right_hand = 22, chest = 34;
}

namespace event {
constexpr int release = 3, impact = 6;
}

constexpr int on_caster = 1, on_target = 2;
// The effect type decides what the number beside it in `SpellVisualKitEffect` refers to: a
// `SpellVisualKitModelAttach` row, a sound kit or a `SpellVisualAnim` row. A wrong pairing would
// still pass the table checks, because both columns are plain integers.
constexpr int model_effect = 2, sound_effect = 5, animation_effect = 6;
constexpr std::uint16_t stunned_animation = 14;
constexpr std::uint32_t circle_model = 244271;

// Chooses both the rows that `add_visual` makes and the kind of sound that `cast_sound` builds, so
// a new value needs a place in each.
enum class Show : std::uint8_t {
    /// Sparks on the caster.
    Flash,
    /// Rising motes around the caster.
    Aura,
    Nova,
    Gale,
    /// A missile, and sparks where it hits.
    Missile,
    /// A light that arcs from the target to the caster.
    Draw,
    /// Sparks on the target.
    Curse,
};

// The lambdas for icons and sounds keep a copy of this struct. The name is a bare pointer, which
// is fine for the string literals used here but not for a temporary string.
struct Spell {
    std::uint32_t id;
    const char* name;
    Emblem emblem;
    std::uint32_t color;
    Show show;
};

// Ids must be unique, since `SpellName` uses them as record ids and throws on a repeat. Two spells
// may share emblem, colour and show.
constexpr Spell spells[] = {
    {1766, "Kick", Emblem::Boot, hue::dust, Show::Curse},
    {1953, "Blink", Emblem::Spark, hue::arcane, Show::Flash},
    {6544, "Heroic Leap", Emblem::Arc, hue::dust, Show::Flash},
    {52174, "Heroic Landing", Emblem::Arc, hue::dust, Show::Nova},
    {196055, "Double Jump", Emblem::Chevrons, hue::fel, Show::Flash},
    {2983, "Sprint", Emblem::Speed, hue::holy, Show::Aura},
    {51490, "Thunderstorm", Emblem::Bolt, hue::storm, Show::Nova},
    {132469, "Typhoon", Emblem::Swirl, hue::wind, Show::Gale},
    {49576, "Death Grip", Emblem::Claw, hue::shadow, Show::Curse},
    {49575, "Grasping Hand", Emblem::Claw, hue::shadow, Show::Missile},
    {73325, "Leap of Faith", Emblem::Sun, hue::holy, Show::Draw},
    {122, "Frost Nova", Emblem::Snowflake, hue::frost, Show::Nova},
    {133, "Fireball", Emblem::Flame, hue::fire, Show::Missile},
    {116, "Frostbolt", Emblem::Shard, hue::frost, Show::Missile},
    {118, "Polymorph", Emblem::Sheep, hue::arcane, Show::Curse},
    {119381, "Leg Sweep", Emblem::Stars, hue::wind, Show::Nova},
    {69070, "Rocket Jump", Emblem::Rocket, hue::fire, Show::Flash},
    {781, "Disengage", Emblem::Retreat, hue::wind, Show::Flash},
    {195457, "Grappling Hook", Emblem::Hook, hue::steel, Show::Flash},
    {1706, "Levitate", Emblem::Feather, hue::frost, Show::Aura},
    {131347, "Glide", Emblem::Wings, hue::shadow, Show::Flash},
    {48018, "Demonic Circle", Emblem::Rune, hue::fel, Show::Aura},
    {48020, "Demonic Circle: Teleport", Emblem::Rune, hue::fel, Show::Flash},
};

// The id modulo 9 moves the note between 64 and 72: Fireball, 133, leaves 7 and gets note 71,
// while Frostbolt, 116, leaves 8 and gets 72. Seeding with the id as well ties the sound to the
// spell and not to the order of the list.
Sound cast_sound(const Spell& spell) {
    // Each spell is tuned a little differently.
    const float pitch = art::pitch_of(64 + static_cast<int>(spell.id % 9));
    Sound sound(1.2f);
    sound.seed(spell.id);
    if (spell.show == Show::Nova || spell.show == Show::Gale) {
        sound.note(Timbre::Pure, 120, {0, 0.5f, 0.004f, 0.6f}, 0.4f).gust(5 * pitch, 200, {0, 0.9f, 0.03f, 0.45f});
    } else if (spell.show == Show::Missile) {
        sound.gust(pitch, 5 * pitch, {0, 0.6f, 0.1f, 0.35f}, 0.5f);
    } else {
        sound.gust(pitch, 6 * pitch, {0, 0.4f, 0.08f, 0.18f}, 0.7f);
        // Three bells at 2, 3 and 4 times the pitch, whose first envelope value grows by 0.06 each
        // time: 0, 0.06 and 0.12.
        for (const float step : {0.0f, 1.0f, 2.0f})
            sound.note(Timbre::Bell, pitch * (2 + step), {0.06f * step, 0.5f, 0.005f, 0.11f});
    }
    return sound.echo(0.08f, 0.25f);
}

// Holds the two counters behind kit and missile set numbers, so one instance has to make all the
// visuals. A second one would start counting afresh and give out the same numbers, which no check
// would notice because they are column values and not record ids.
class SpellTables {
public:
    explicit SpellTables(Content& content) : content_(content), tables_(content.shared<TableSet>()) {}

    // Only `SpellName` has the spell's id as its record id. The other two tables number their own
    // rows and point back through `SpellID`.
    void add_spell(const Spell& spell) {
        const auto paint = [spell] { return paint_spell_icon(spell.emblem, art::rgb(spell.color)).image(); };
        const std::uint32_t icon =
            add_texture(content_, {IdRange::Spells, fmt::format("interface/icons/spell_{}.blp", spell.id)}, paint,
                        {TextureEncoding::Bgra});
        tables_.add("SpellName", spell.id, {{"Name_lang", spell.name}});
        tables_.add("SpellMisc", {{"SpellID", spell.id}, {"SpellIconFileDataID", icon}});
        tables_.add("SpellXSpellVisual", {{"SpellID", spell.id}, {"SpellVisualID", add_visual(spell)}});
    }

    // These kits have fixed numbers and no `SpellVisualEvent` row, so no visual made here starts
    // them. The numbers lie below 100,000, where the counter for spell kits cannot reach them.
    void add_state_kits() {
        constexpr std::uint32_t chilled = 42716, stunned = 349, gliding = 59406;
        add_model(chilled, SpellShape::Motes, hue::frost, {{"AttachmentID", point::base}});
        add_model(stunned, SpellShape::Stars, hue::holy, {{"AttachmentID", point::head}});
        add_effect(stunned, animation_effect, tables_.add("SpellVisualAnim", {{"LoopAnimID", stunned_animation}}));
        add_model(gliding, SpellShape::Wings, hue::shadow,
                  {{"AttachmentID", point::chest}, {"StartAnimID", unfold_animation}, {"AnimID", glide_animation}});
    }

private:
    // Returns the id of the `SpellVisual` row. The missile set comes first because that row stores
    // its number, and 0 stands for no missile. Whatever the show, there is a kit on the caster at
    // release that carries the sound; the switch then adds the models.
    std::uint32_t add_visual(const Spell& spell) {
        const std::uint32_t missiles = spell.show == Show::Missile ? add_missile_set(spell) : 0;
        const std::uint32_t visual = tables_.add("SpellVisual", {{"SpellVisualMissileSetID", missiles}});
        const std::uint32_t cast = add_kit(visual, event::release, on_caster);
        add_effect(cast, sound_effect, add_sound_kit(content_, fmt::format("spells/cast_{}.ogg", spell.id), [spell] {
                       return cast_sound(spell);
                   }));

        const auto sparks_on_target = [&] {
            // Opens a second kit, which starts at impact. Only the shows that call this lambda get
            // one.
            add_model(add_kit(visual, event::impact, on_target), SpellShape::Burst, spell.color,
                      {{"AttachmentID", point::chest}});
        };
        switch (spell.show) {
        case Show::Flash: add_model(cast, SpellShape::Burst, spell.color, {{"AttachmentID", point::chest}}); break;
        case Show::Aura: add_model(cast, SpellShape::Motes, spell.color, {{"AttachmentID", point::base}}); break;
        // With no seat cells the attachment stays at the schema's default of -1, so the ring is
        // not tied to a body point.
        case Show::Nova: add_model(cast, SpellShape::Nova, spell.color, {}); break;
        case Show::Gale: add_model(cast, SpellShape::Gale, spell.color, {{"Offset", {0.5f, 0, 1.1f}}}); break;
        // Borrows the missile's model but has no missile set: the positioner moves it, so it can
        // travel towards the caster.
        case Show::Draw:
            add_model(cast, SpellShape::Missile, spell.color, {{"PositionerID", add_arc_to_caster()}});
            break;
        // Both shows put small sparks in the hand, at 0.4 of the default scale of 1, and full ones
        // on the target. The missile itself was already settled by the set above.
        case Show::Missile:
        case Show::Curse:
            add_model(cast, SpellShape::Burst, spell.color, {{"AttachmentID", point::right_hand}, {"Scale", 0.4f}});
            sparks_on_target();
            break;
        }
        return visual;
    }

    // A set has no row of its own. It exists only as the number that `SpellVisual` and
    // `SpellVisualMissile` share.
    std::uint32_t add_missile_set(const Spell& spell) {
        const std::uint32_t set = ++last_missile_set_;
        const std::uint32_t model = add_spell_model(content_, SpellShape::Missile, spell.color);
        tables_.add("SpellVisualMissile",
                    {{"SpellVisualMissileSetID", set},
                     {"SpellVisualEffectNameID",
                      tables_.add("SpellVisualEffectName", {{"ModelFileDataID", model}, {"BaseMissileSpeed", 24}})},
                     {"Attachment", point::right_hand},
                     {"DestinationAttachment", point::chest}});
        return set;
    }

    /// A positioner that flies an arc from the target's chest to the caster's, shrinking to nothing at its end.
    std::uint32_t add_arc_to_caster() {
        const std::uint32_t shrink = tables_.add("Curve", {{"Type", 1}});
        int order = 0;
        // The size stays at 1 until 0.8 of the curve and drops to 0.01 at its end. `order` numbers
        // the points 0, 1 and 2.
        for (const veldra::Vec2& key : {veldra::Vec2(0, 1), veldra::Vec2(0.8f, 1), veldra::Vec2(1, 0.01f)})
            tables_.add("CurvePoint", {{"CurveID", shrink}, {"OrderIndex", order++}, {"Pos", {key.x, key.y}}});
        // `DstType` is written out although it is 0, because the column's default is -1.
        const std::uint32_t way = tables_.add("PositionerStateEntry", {{"Style", 3},
                                                                       {"ParamA", 2},
                                                                       {"SrcType", 1},
                                                                       {"SrcValType", 1},
                                                                       {"SrcVal", point::chest},
                                                                       {"DstType", 0},
                                                                       {"DstValType", 1},
                                                                       {"DstVal", point::chest}});
        const std::uint32_t size =
            tables_.add("PositionerStateEntry", {{"Style", 5}, {"ParamA", 1}, {"CurveID", shrink}});
        const std::uint32_t state =
            tables_.add("PositionerState", {{"PosEntryID", way}, {"ScaleEntryID", size}, {"EndLife", 0.7f}});
        return tables_.add("Positioner", {{"FirstStateID", state}});
    }

    // The counter is raised before use, so the first kit is 100,001. The return value is that kit
    // number, not the id of the event row.
    std::uint32_t add_kit(std::uint32_t visual, int start_event, int target) {
        tables_.add("SpellVisualEvent", {{"SpellVisualID", visual},
                                         {"StartEvent", start_event},
                                         {"TargetType", target},
                                         {"SpellVisualKitID", ++last_kit_}});
        return last_kit_;
    }

    void add_effect(std::uint32_t kit, int type, std::uint32_t effect) {
        tables_.add("SpellVisualKitEffect",
                    {{"ParentSpellVisualKitID", kit}, {"EffectType", type}, {"Effect", effect}});
    }

    // Links three rows: the effect name holds the model, the attachment holds the effect name, and
    // the kit effect holds the attachment. `seat` carries the other attachment columns and must
    // not name `SpellVisualEffectNameID` itself, as a column given twice throws. Spells of the
    // same shape and colour share one model file but get separate rows.
    void add_model(std::uint32_t kit, SpellShape shape, std::uint32_t color, std::vector<TableCell> seat) {
        const std::uint32_t model = add_spell_model(content_, shape, color);
        seat.push_back({"SpellVisualEffectNameID", tables_.add("SpellVisualEffectName", {{"ModelFileDataID", model}})});
        add_effect(kit, model_effect, tables_.add("SpellVisualKitModelAttach", std::move(seat)));
    }

    Content& content_;
    TableSet& tables_;
    /// Above the kits that the abilities name.
    std::uint32_t last_kit_ = 100'000;
    // Raised before use, so real sets start at 1 and 0 stays free to mean none.
    std::uint32_t last_missile_set_ = 0;
};

} // namespace

void add_spells(Content& content) {
    SpellTables tables(content);
    for (const Spell& spell : spells)
        tables.add_spell(spell);
    tables.add_state_kits();
    add_spell_model(content, SpellShape::Circle, hue::fel, circle_model);
}

} // namespace standin
