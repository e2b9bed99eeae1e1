/*
 * Records which game files a run reads. Two systems run in a chain on each update: the first
 * switches on the storage's recording and rewrites the lists at intervals, the second touches,
 * once, everything a race may need so that it gets recorded. The order matters, since recording
 * has to be on before those reads. Both wait until the install and its data exist, and each has
 * its own environment variable.
 */
#include "race/record_paths.hpp"

#include "course/model_roles.hpp"
#include "race/effect_models.hpp"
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

// Gathers mounts, abilities, kits and course pieces in one list. A null ability list only leaves
// its part out.
EffectNeeds everything_needed(const data::GameData& data, const combat::AbilityList* abilities) {
    EffectNeeds needed;
    for (const std::uint32_t mount : mount_displays())
        needed.models.push_back(render::ModelRequest::creature(mount));

    if (abilities)
        for (const combat::AbilityDef& ability : abilities->list)
            add_ability_needs(needed, data, ability);
    add_kit_needs(needed, data);

    // The set drops repeats, so a fixed piece that a layout also uses is requested once.
    std::set<std::uint32_t> pieces(fixed_piece_models.begin(), fixed_piece_models.end());
    for (const std::uint32_t piece : course::layout_model_ids())
        pieces.insert(piece);
    for (const std::uint32_t piece : pieces)
        needed.models.push_back(render::ModelRequest::solid(piece));
    return needed;
}

} // namespace

std::vector<std::uint32_t> mount_displays() {
    // Starting from the default mount keeps it in the list even if no hero rides it.
    std::set<std::uint32_t> mounts{default_mount};
    for (const Hero& hero : heroes)
        mounts.insert(hero.mount());
    return {mounts.begin(), mounts.end()};
}

// The suffix goes onto a copy of the path, with no separator: list.txt gets a neighbour
// list.txt.paths. Both files are replaced, not added to, so the caller must pass the full lists so
// far.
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
    // Done before the interval check, so recording starts on the first update with data and not at
    // the first write.
    if (!state->started) {
        state->started = true;
        storage.start_recording();
    }
    const float now = clock.elapsed();
    // last_write starts at 0, so the first lists come out once the clock reads 5 seconds; after a
    // write at 8 the next is due at 13.
    if (now - state->last_write < write_interval) return;
    state->last_write = now;
    write_recorded_files(path_from_text(*output), storage.recorded_file_ids(), storage.recorded_paths());
}

void record_all_paths(Commands commands, const render::Install* install, const combat::AbilityList* abilities,
                      Local<bool> done) {
    // The flag is set only past these checks, so the work is tried again on each update until the
    // game data are there.
    if (*done || !env_is_set("HALVORIA_RECORD_ALL") || !install || !install->data) return;
    *done = true;
    const data::GameData& data = *install->data;
    const casc::CascStorage& storage = install->storage();
    for (const std::uint32_t file : fixed_data_files)
        (void)storage.read_file(file);

    EffectNeeds needed = everything_needed(data, abilities);
    std::vector<std::uint32_t> sounds(fixed_sound_files.begin(), fixed_sound_files.end());
    // A kit missing from the data is skipped. A file shared by two kits is kept twice, so the
    // count logged below is of reads, not of distinct files.
    for (const std::uint32_t kit_id : needed.sound_kits) {
        const auto kit = data.sound_kit(kit_id);
        if (!kit) continue;
        for (const data::SoundKitFile& file : kit->files)
            sounds.push_back(file.file);
    }
    for (const std::uint32_t sound : sounds)
        (void)storage.read_file(sound);

    logger.info("record: {} models and {} sound files loaded for the manifest", needed.models.size(), sounds.size());
    // Models are loaded by spawning an entity for each, and nothing here removes them.
    for (render::ModelRequest& model : needed.models)
        commands.spawn(std::move(model), Transform::from_translation(out_of_sight));
}

void RecordPlugin::build(App& app) {
    app.add(Update, chain(record_paths, record_all_paths));
}

} // namespace halvoria::race
