/*
 * Starts the program: reads what is stored, builds the App, adds the game's features to it and
 * runs it. main deals with the early exits first, then opens the log, and only then loads the
 * records. These travel as one StartRecords value: add_engine reads the settings from it, and
 * insert_start_resources later moves its parts into the App as resources, before the game's
 * feature plugins are added. After that move `records` must not be read again.
 */
#include "base/build_info.hpp"
#include "base/folders.hpp"
#include "base/i18n.hpp"
#include "base/phase.hpp"
#include "base/profile.hpp"
#include "base/settings.hpp"
#include "cdn/cdn_flow.hpp"
#include "combat/abilities.hpp"
#include "combat/ability.hpp"
#include "combat/ability_file.hpp"
#include "combat/combat.hpp"
#include "combat/targeting.hpp"
#include "combat/traps.hpp"
#include "course/course_plugin.hpp"
#include "course/own_tracks.hpp"
#include "course/wanted_course.hpp"
#include "crashreport/crash_card.hpp"
#include "crashreport/crash_report_file.hpp"
#include "editor/display/editor_display_plugin.hpp"
#include "editor/editor_plugin.hpp"
#include "editor/library_plugin.hpp"
#include "menu/menu_plugin.hpp"
#include "online/chat/chat.hpp"
#include "online/friends/friends_plugin.hpp"
#include "online/net_race_plugin.hpp"
#include "online/plugin.hpp"
#include "online/signed_in_tag.hpp"
#include "online/streamer_plugin.hpp"
#include "profile/boards_plugin.hpp"
#include "race/display/race_display.hpp"
#include "race/display/tutorial.hpp"
#include "race/race_plugin.hpp"
#include "race/results/results.hpp"
#include "race/test_run.hpp"
#include "recover/recover_plugin.hpp"
#include "shell/heap_trim.hpp"
#include "shell/scene.hpp"
#include "shell/settings/settings_plugin.hpp"
#include "shell/start_choice.hpp"
#include "shell/start_window.hpp"
#include "shell/system_errors.hpp"
#include "showcase/film_plugin.hpp"
#include "showcase/showcase_plugin.hpp"
#include "system/dev_plugin.hpp"
#include "system/diag_plugin.hpp"
#include "system/log_file.hpp"
#include "ui/badges/badge.hpp"
#include "ui/pad/pad_plugin.hpp"
#include "ui/ui_plugin.hpp"
#include "update/update.hpp"
#include "veldra-base/environment.hpp"
#include "veldra-base/log.hpp"
#include "veldra-base/os/system_info.hpp"
#include "veldra-engine/audio/audio.hpp"
#include "veldra-engine/engine.hpp"
#include "veldra-engine/render/render_plugin.hpp"
#include "veldra-engine/ui/interface_plugin.hpp"
#include "veldra-engine/window/window_plugin.hpp"
#include "veldra-online/login.hpp"
#include "veldra-render/models/install.hpp"
#include "veldra-render/plugin.hpp"

#include <cstdio>
#include <string_view>
#include <vector>

using namespace halvoria;

namespace {

/// What start-up has read before the engine starts.
struct StartRecords {
    profile::Profile profile;
    combat::AbilityList abilities;
    RaceChoice choice;
    Settings settings;
    halvoria::online::SignedInTag signed_in;
};

StartRecords read_start_records() {
    profile::Profile profile = profile::Profile::load();
    // The tasks are refreshed before start_choice gets the profile, so that the choice is made
    // from the refreshed state.
    profile.refresh_tasks();
    combat::AbilityList abilities{combat::load_ability_file()};
    RaceChoice choice = start_choice(profile, abilities, course::own_track_files());
    Settings settings = load_settings();
    // The language is set before any plugin is added, so that a text translated while the plugins
    // are set up already comes out in it.
    set_language(choose_language(settings.language));
    halvoria::online::SignedInTag signed_in;
    // Without a stored account the tag keeps its default value.
    if (auto account = veldra::online::load_stored_account()) signed_in.battletag = std::move(account->battletag);
    return {std::move(profile), std::move(abilities), std::move(choice), std::move(settings), std::move(signed_in)};
}

void add_engine(App& app, const Settings& settings, bool hidden) {
    // The folder is made before RenderPlugin gets a path inside it. The result is dropped, so a
    // folder that cannot be created does not end the start at this point.
    const Path cache = data_folder() / "cache";
    (void)create_folders(cache);
    app.add_plugin(WindowPlugin{start_window(settings, hidden)});
    app.add_plugin(RenderPlugin{.pipeline_cache = cache / "pipelines.bin"});
    // Nobody hears a hidden run, and the machine that runs it may have no sound device.
    app.add_plugin(AudioPlugin{.output = hidden ? AudioOutput::None : AudioOutput::Device});
    app.add_plugin<InterfacePlugin>();
    // RunMode has to be in the world by now; main hands it to the App's constructor.
    if (app.world().resource<RunMode>().draw == DrawMode::Off) app.insert_resource(NothingShown{});
}

void insert_start_resources(App& app, StartRecords records, bool hidden) {
    // A reference into `records`, not a copy: start_audio has to read it before records.settings
    // is moved further down, and nothing may use it after that.
    const Settings& settings = records.settings;
    // Reads the profile's site, so it has to stay above the line that moves the profile.
    app.insert_resource(course::WantedCourse{course::BuiltFrom::level(records.profile.site)});
    app.insert_resource(std::move(records.choice));
    app.insert_resource(std::move(records.abilities));
    app.insert_resource(std::move(records.profile));
    app.insert_resource(start_audio(settings, hidden));
    app.insert_resource(std::move(records.settings));
    app.insert_resource(std::move(records.signed_in));
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv, argv + argc);
    // The build id is answered before anything else: this path prints it and leaves without
    // touching the log, the profile or a window.
    if (asks_for_build_id(arguments)) {
        // The length goes along, so that the text needs no zero character at its end; `%.*s` takes
        // it as an int.
        std::printf("%.*s\n", static_cast<int>(build_id.size()), build_id.data());
        return 0;
    }
    veldra::os::share_heaps();
    // The hand-over speaks before the log file is open; what it says reaches the file once it is.
    HeldLogLines before_log_file;
    // Before anything is opened: a release that failed to get going gives way to the previous program here.
    const std::optional<halvoria::update::UpdateHandover> handover = halvoria::update::hand_over_update();
    // No value means that this process is not to go on. It ends with 0 before the log file is
    // started or the profile is loaded.
    if (!handover) return 0;

    // Set first, so that the filter is in place when the log file starts.
    set_log_filter(log_filter);
    // Without a log file there is nothing for a crash report to end with, so no hook either.
    const Path logs_folder = data_folder() / "logs";
    if (auto log = start_log_file(logs_folder, before_log_file.release()))
        crashreport::install_crash_hook(std::move(log->file), logs_folder);

    // Follows the log and the crash hook, so that trouble while loading can still be recorded.
    StartRecords records = read_start_records();
    const bool hidden = env_is_set("HALVORIA_HIDDEN");

    App app(RunMode::from_environment());
    // Set before the first plugin is added, so that the handler is in place for whatever systems
    // the plugins bring.
    app.world().set_error_handler(handle_system_error);
    // Reads records.settings, so it must stay above the call that moves `records` away.
    add_engine(app, records.settings, hidden);
    app.insert_resource(render::ProductFolder{std::string(product_folder)});

    app.add_plugin<recover::RecoverPlugin>();
    app.add_plugin<DiagPlugin>();
    app.add_plugin<render::VeldraRenderPlugin>();
    app.add_plugin<render::OpenInstallPlugin>();
    app.add_plugin<halvoria::online::OnlinePlugin>();

    app.init_state(Phase::Loading);
    // The records become resources before the feature plugins are added, so that a plugin can
    // already find them while it is being set up.
    insert_start_resources(app, std::move(records), hidden);
    app.insert_resource(*handover);

    // The game's features, in this order: EditorPlugin, RacePlugin, UiPlugin, AbilitiesPlugin, CoursePlugin,
    // VerifyPlugin, TrapsPlugin, ShowcasePlugin, SettingsPlugin, FriendsPlugin, TutorialPlugin, TargetingPlugin,
    // CombatPlugin, BadgePlugin, MenuPlugin; then StreamerPlugin, NetRacePlugin, UpdatePlugin, CrashReportPlugin,
    // ChatPlugin, StormPlugin, BoardsPlugin, PadPlugin, FilmPlugin, RecordPlugin, DevPlugin. The scene's systems
    // follow, and CdnPlugin comes last.
    app.add_plugin<editor::EditorPlugin>();
    app.add_plugin<editor::EditorLibraryPlugin>();
    app.add_plugin<editor::EditorDisplayPlugin>();
    app.add_plugin<race::RacePlugin>();
    app.add_plugin<UiPlugin>();
    app.add_plugin<hud::RaceDisplayPlugin>();
    app.add_plugin<results::ResultsScreenPlugin>();
    app.add_plugin<combat::AbilitiesPlugin>();
    app.add_plugin<course::CoursePlugin>();
    app.add_plugin<course::VerifyPlugin>();
    app.add_plugin<combat::TrapsPlugin>();
    app.add_plugin<ShowcasePlugin>();
    app.add_plugin<SettingsPlugin>();
    app.add_plugin<friends::FriendsPlugin>();
    app.add_plugin<tutorial::TutorialPlugin>();
    app.add_plugin<combat::TargetingPlugin>();
    app.add_plugin<combat::CombatPlugin>();
    app.add_plugin<badge::BadgePlugin>();
    app.add_plugin<menu::MenuPlugin>();
    app.add_plugin<StreamerPlugin>();
    app.add_plugin<halvoria::online::NetRacePlugin>();
    app.add_plugin<halvoria::update::UpdatePlugin>();
    app.add_plugin<crashreport::CrashReportPlugin>();
    app.add_plugin<chat::ChatPlugin>();
    app.add_plugin<race::StormPlugin>();
    app.add_plugin<profile::BoardsPlugin>();
    app.add_plugin<PadPlugin>();
    app.add_plugin<FilmPlugin>();
    app.add_plugin<race::RecordPlugin>();
    app.add_plugin<DevPlugin>();

    app.add(Startup, start_scene);
    app.add(Update, group(site_stream, window_icon, game_cursor));
    app.init_resource<HeapTrim>();
    // The heap trim follows the phase: entering Countdown or Title arms it, and the matching trim
    // system runs in Update only while that phase lasts. Title also has a disarm step on leaving,
    // so both ends of that phase must stay paired.
    app.add(OnEnter(Phase::Countdown), group(arm_heap_trim));
    app.add(Update, group(trim_heap_after_loading).run_if(in_state(Phase::Countdown)));
    app.add(OnEnter(Phase::Title), group(arm_title_heap_trim));
    app.add(OnExit(Phase::Title), group(disarm_title_heap_trim));
    app.add(Update, group(trim_heap_at_title).run_if(in_state(Phase::Title)));
    app.add_plugin<halvoria::cdn::CdnPlugin>();
    // What run returns becomes the exit code of the process.
    return app.run();
}
