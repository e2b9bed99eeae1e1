/*
 * Looks up the abilities' spells in the client's data, steps through the abilities of a slot, and
 * removes circles whose owner no longer races. load_spells starts a single task once an
 * installation is there; look_up_spells reads names, visuals and icons on it, beside the frames. A
 * later run of load_spells takes the records, registers the icons as images and fills the list.
 * `Spells` carries the started flag, the task and the result from frame to frame.
 */
#include "combat/abilities.hpp"

#include "base/i18n.hpp"
#include "base/racer.hpp"
#include "combat/loadout.hpp"
#include "veldra-base/log.hpp"
#include "veldra-data/game_data.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-render/models/install.hpp"
#include "veldra-render/models/texture.hpp"

#include <memory>
#include <utility>

namespace halvoria::combat {

namespace {

constexpr Logger logger{"halvoria::abilities"};

/// Runs on a task: blocks on the tables and on reading the icons.
std::vector<SpellLookup> look_up_spells(const render::Install& install, const std::vector<std::uint32_t>& ids) {
    std::vector<SpellLookup> records;
    records.reserve(ids.size());
    for (const std::uint32_t id : ids) {
        // Made before the lookups and added whatever they find, so the result has one record for
        // each id, in the same order. A spell that is missing from the data keeps its id and loses
        // only its details.
        SpellLookup record{.entry = {.spell = id}};
        std::uint32_t icon = 0;
        if (auto info = install.data->spell_info(id)) {
            record.entry.name = std::move(info->name);
            icon = info->icon;
        } else {
            logger.warn("spell {} not in the client's data", id);
        }
        if (auto visual = install.data->spell_visual_for_spell(id)) {
            // The visual's id is kept even if the visual itself cannot be found. The speed is set
            // only for a visual with a missile.
            record.entry.visual = *visual;
            if (auto look = install.data->spell_visual(*visual); look && look->missile)
                record.entry.missile_speed = look->missile->speed;
        }
        if (icon != 0) {
            // A missing icon costs only the picture.
            if (auto image = render::load_texture_image(install.storage(), install.texture_cache, icon))
                record.icon = std::move(*image);
        }
        records.push_back(std::move(record));
    }
    return records;
}

void load_spells(const render::Install* install, const AbilityList& abilities, Mut<Spells> spells,
                 Mut<Assets<Image>> images) {
    if (!install) return;
    // `started` is set before the task is spawned and is not cleared here, so a lookup that yields
    // nothing is not tried again by this function.
    if (!spells->started) {
        Spells& started = spells.edit();
        started.started = true;
        started.task.reset();
        // The task outlives this call, so it gets its own copy of the installation and a finished
        // list of ids, not references to the parameters.
        started.task =
            spawn_task([install = *install, ids = ability_spells(abilities)] { return look_up_spells(install, ids); });
    }
    if (!spells->task || !spells->task->is_finished()) return;
    Spells& done = spells.edit();
    auto records = done.task->poll();
    // Dropped before the result is checked, so a task without a result is gone too and later
    // frames return early.
    done.task.reset();
    if (!records) return;
    std::vector<SpellEntry> list;
    list.reserve(records->size());
    for (SpellLookup& record : *records) {
        // Only here does the picture become a shared image, because the task has no access to
        // `images`. An entry without a picture keeps its default icon.
        if (record.icon) record.entry.icon = images.edit().add(std::move(*record.icon));
        list.push_back(std::move(record.entry));
    }
    done.list = std::move(list);
}

void clear_stray_circles(Commands commands, Query<Entity, const CircleOf> circles,
                         Query<Entity, With<race::Racer>> racers) {
    for (auto [entity, circle] : circles)
        if (!racers.contains(circle.owner)) commands.despawn(entity);
}

} // namespace

void AbilitiesPlugin::build(App& app) {
    app.insert_resource(Spells{});
    app.insert_resource(AbilityLog{});
    app.add(Update, group(load_spells, clear_stray_circles));
}

// Each ability adds its own spell, then those in `also`, then a circle's teleport, then `on_land`.
// Spell 10 with `also` 11 and 12 and `on_land` 13 gives 10, 11, 12, 13.
std::vector<std::uint32_t> ability_spells(const AbilityList& abilities) {
    std::vector<std::uint32_t> ids;
    for (const AbilityDef& ability : abilities.list) {
        ids.push_back(ability.spell);
        ids.insert(ids.end(), ability.also.begin(), ability.also.end());
        if (const auto* circle = std::get_if<effect::Circle>(&ability.effect)) ids.push_back(circle->teleport);
        if (ability.on_land) ids.push_back(*ability.on_land);
    }
    return ids;
}

std::size_t cycle_slot_ability(const AbilityList& abilities, std::uint8_t slot, std::size_t current,
                               std::int32_t step) {
    const std::vector<std::size_t> in_slot = abilities_in_slot(abilities, slot);
    // Signed, so that a negative step is not turned into a huge unsigned number in the sum below.
    const auto count = static_cast<std::int32_t>(in_slot.size());
    if (count == 0) return current;
    std::int32_t position = 0;
    for (std::int32_t index = 0; index < count; ++index) {
        if (in_slot[static_cast<std::size_t>(index)] == current) {
            position = index;
            break;
        }
    }
    // The remainder in C++ keeps the sign, so `count` is added before the second one. With three
    // abilities, a step of -1 from position 0 gives -1 % 3 = -1, then 3 - 1 = 2, the last ability.
    return in_slot[static_cast<std::size_t>((count + (position + step) % count) % count)];
}

std::string slot_label(std::uint8_t slot) {
    switch (slot) {
    case 1: return translate("slot-movement");
    case 2: return translate("slot-attack");
    case 3: return translate("slot-rescue");
    default: return translate("slot-basic");
    }
}

std::string AbilityDef::text() const {
    // The key is built from `id`, so changing an id also changes which translation is looked up.
    return translate(slug("ability", id));
}

} // namespace halvoria::combat
