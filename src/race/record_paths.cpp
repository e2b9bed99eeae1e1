#include "race/record_paths.hpp"

#include "course/model_roles.hpp"
#include "race/heroes.hpp"
#include "race/race_plugin.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-casc/casc.hpp"
#include "veldra-data/game_data.hpp"
#include "veldra-render/models/model_request.hpp"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <set>

namespace halvoria::race {
namespace {

constexpr Logger logger{"halvoria::record"};

/// Real seconds between two writes of the lists.
constexpr float write_interval = 5.0f;

/// Tables that every run reads before a race.
constexpr std::array<std::uint32_t, 4> fixed_data_files{131028, 131021, 131013, 131015};
/// Steps, splashes, the countdown and the interface's sounds, which no sound kit lists.
constexpr std::array<std::uint32_t, 29> fixed_sound_files{
    540121, 540145, 540149, 540151, 540164, 540172, 540181, 540198, 540109, 540125,
    540154, 540204, 540215, 540092, 540120, 540131, 540139, 540193, 540199, 540208,
    540209, 540224, 540229, 538982, 538984, 538987, 565712, 565974, 566202};
/// The course's fixed pieces: summit, start, water and the sea floor.
constexpr std::array<std::uint32_t, 4> fixed_piece_models{4888637, 2967733, 632296, 190088};
/// Where the loaded models wait, far below every course.
constexpr Vec3 out_of_sight{0.0f, -5000.0f, 0.0f};

std::string joined_ids(const std::vector<std::uint32_t>& ids) {
    return fmt::format("{}", fmt::join(ids, "\n"));
}

/// The spells that an ability plays, its own first.
std::vector<std::uint32_t> spells_of(const combat::AbilityDef& ability) {
    std::vector<std::uint32_t> spells{ability.spell};
    spells.insert(spells.end(), ability.also.begin(), ability.also.end());
    if (const auto* circle = std::get_if<combat::effect::Circle>(&ability.effect)) spells.push_back(circle->teleport);
    if (ability.on_land) spells.push_back(*ability.on_land);
    return spells;
}

struct Needed {
    std::vector<render::ModelRequest> models;
    std::set<std::uint32_t> kits;
    std::set<std::uint32_t> sound_kits;
};

void add_ability(Needed& needed, const data::GameData& data, const combat::AbilityDef& ability) {
    for (const std::uint32_t spell : spells_of(ability)) {
        const auto visual_id = data.spell_visual_for_spell(spell);
        if (!visual_id) continue;
        const auto visual = data.spell_visual(*visual_id);
        if (!visual) continue;
        for (const data::SpellVisualEventInfo& event : visual->events)
            if (event.kit_id != 0) needed.kits.insert(event.kit_id);
        if (!visual->missile) continue;
        if (visual->missile->model != 0) needed.models.push_back(render::ModelRequest::m2(visual->missile->model));
        if (visual->missile->sound_entries != 0) needed.sound_kits.insert(visual->missile->sound_entries);
    }
    if (ability.kit) needed.kits.insert(*ability.kit);
    if (const auto* bolt = std::get_if<combat::effect::Bolt>(&ability.effect); bolt && bolt->aura != 0)
        needed.kits.insert(bolt->aura);
    if (const auto* stun = std::get_if<combat::effect::Stun>(&ability.effect); stun && stun->aura != 0)
        needed.kits.insert(stun->aura);
    if (const auto* polymorph = std::get_if<combat::effect::Polymorph>(&ability.effect))
        needed.models.push_back(render::ModelRequest::creature(polymorph->display));
    for (const combat::Attach& attach : ability.attach)
        needed.models.push_back(render::ModelRequest::m2(attach.model));
}

Needed everything_needed(const data::GameData& data, const combat::AbilityList* abilities) {
    Needed needed;
    for (const std::uint32_t mount : mount_displays())
        needed.models.push_back(render::ModelRequest::creature(mount));

    if (abilities)
        for (const combat::AbilityDef& ability : abilities->list)
            add_ability(needed, data, ability);

    for (const std::uint32_t kit_id : needed.kits) {
        const auto kit = data.spell_visual_kit(kit_id);
        if (!kit) continue;
        needed.sound_kits.insert(kit->sound_kits.begin(), kit->sound_kits.end());
        for (const data::KitModelAttach& model : kit->models)
            needed.models.push_back(model.texture != 0 ? render::ModelRequest::item_model(model.model, model.texture)
                                                       : render::ModelRequest::m2(model.model));
    }

    std::set<std::uint32_t> pieces(fixed_piece_models.begin(), fixed_piece_models.end());
    for (const std::uint32_t piece : course::layout_model_ids())
        pieces.insert(piece);
    for (const std::uint32_t piece : pieces)
        needed.models.push_back(render::ModelRequest::solid(piece));
    return needed;
}

} // namespace

std::vector<std::uint32_t> mount_displays() {
    std::set<std::uint32_t> mounts{default_mount};
    for (const Hero& hero : heroes)
        mounts.insert(hero.mount());
    return {mounts.begin(), mounts.end()};
}

void write_recorded_files(const Path& path, const std::vector<std::uint32_t>& ids,
                          const std::vector<std::pair<std::uint32_t, std::string>>& paths) {
    std::vector<std::string> lines;
    lines.reserve(paths.size());
    for (const auto& [id, name] : paths)
        lines.push_back(fmt::format("{};{}", id, name));
    (void)replace_file(path, std::string_view(joined_ids(ids)));
    (void)replace_file(Path(path) += ".paths", std::string_view(fmt::format("{}", fmt::join(lines, "\n"))));
}

void record_paths(const render::Install* install, const RealClock& clock, Local<PathRecording> state) {
    const auto output = env_text("HALVORIA_RECORD");
    if (!output || !install || !install->data) return;
    const casc::CascStorage& storage = install->storage();
    if (!state->started) {
        state->started = true;
        storage.start_recording();
    }
    const float now = clock.elapsed();
    if (now - state->last_write < write_interval) return;
    state->last_write = now;
    write_recorded_files(path_from_text(*output), storage.recorded_file_ids(), storage.recorded_paths());
}

void record_all_paths(Commands commands, const render::Install* install, const combat::AbilityList* abilities,
                      Local<bool> done) {
    if (*done || !env_is_set("HALVORIA_RECORD_ALL") || !install || !install->data) return;
    *done = true;
    const data::GameData& data = *install->data;
    const casc::CascStorage& storage = install->storage();
    for (const std::uint32_t file : fixed_data_files)
        (void)storage.read_file(file);

    Needed needed = everything_needed(data, abilities);
    std::vector<std::uint32_t> sounds(fixed_sound_files.begin(), fixed_sound_files.end());
    for (const std::uint32_t kit_id : needed.sound_kits) {
        const auto kit = data.sound_kit(kit_id);
        if (!kit) continue;
        for (const data::SoundKitFile& file : kit->files)
            sounds.push_back(file.file);
    }
    for (const std::uint32_t sound : sounds)
        (void)storage.read_file(sound);

    logger.info("record: {} models and {} sound files loaded for the manifest", needed.models.size(), sounds.size());
    for (render::ModelRequest& model : needed.models)
        commands.spawn(std::move(model), Transform::from_translation(out_of_sight));
}

void RecordPlugin::build(App& app) {
    app.add(Update, chain(record_paths, record_all_paths));
}

} // namespace halvoria::race
