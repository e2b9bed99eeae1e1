#include "figure.hpp"
#include "game_run.hpp"

#include "veldra-base/files.hpp"
#include "veldra-base/numbers.hpp"
#include "veldra-base/os/process.hpp"
#include "veldra-base/testing/temp_folder.hpp"
#include "veldra-base/text.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <unistd.h>

// SuperTuxKart, the open racer that a player would otherwise pick, beside the game on the same machine and the same
// software drivers: its profile mode and the game's Wettkampf of six, drawn at 1600x900 on low settings, then its
// race without graphics and the game's stepped race. Each pair runs in turn, three times, so that both share the
// load of the moment. Nothing of the peer is kept: it plays in a home folder of its own that is deleted afterwards.

namespace {

using namespace bench;

constexpr std::string_view peer_program = "/usr/games/supertuxkart";
constexpr std::string_view peer_package = "supertuxkart";
constexpr std::string_view peer_track = "lighthouse";
constexpr int peer_karts = 6;
constexpr int alternations = 3;
/// Race seconds of the peer's profile mode: drawn, as many as the game's measured minute of racing; its first start,
/// which only fills its caches, races less.
constexpr int drawn_profile_seconds = 60;
constexpr int first_profile_seconds = 10;
constexpr int undrawn_profile_seconds = 90;
/// The peer steps its race this often a race second, drawn or not, and its profile's "frames" are these steps: its
/// count grows by 120 for each second of profile time, however few pictures were drawn meanwhile.
constexpr double peer_steps_per_second = 120;
constexpr std::string_view run_limit_seconds = "600";
constexpr double kibibytes_per_mebibyte = 1024;

/// Its low settings: no dynamic lights, no light scattering, no anisotropic filtering, only important particles. The
/// peer fills in every other setting itself.
constexpr std::string_view peer_config = R"(<?xml version="1.0"?>
<stkconfig version="8" >
    <Video real_width="1600" real_height="900" width="1600" height="900" fullscreen="false"
        enable_dynamic_lights="false" />
    <GFX particles-effecs="1" anisotropic="0" light_scatter="false" />
    <enable_internet value="0" />
</stkconfig>
)";

/// A display of its own for each run, as the game's hidden window and the peer's window both need one.
const std::vector<std::string> own_display{"xvfb-run", "-a", "-s", "-screen 0 1920x1080x24"};

struct PeerRun {
    double frames_per_second = NAN;
    /// Its race's steps a real second, drawn.
    double steps_per_second = NAN;
    /// Race seconds per real second, without graphics.
    double speed = NAN;
    double peak_mib = NAN;
};

bool peer_is_installed() {
    return std::filesystem::exists(std::filesystem::path(peer_program));
}

bool install_peer() {
    if (peer_is_installed()) return true;
    if (geteuid() != 0) {
        fmt::print("  the peer is missing: apt-get install {} (as root) puts it in place\n", peer_package);
        return false;
    }
    fmt::print("  installing the peer from Debian: apt-get install {}\n", peer_package);
    std::fflush(stdout);
    const auto installed = veldra::os::run_process({.program = "apt-get",
                                                    .arguments = {"install", "-y", "-q", std::string(peer_package)},
                                                    .environment = {{"DEBIAN_FRONTEND", "noninteractive"}}});
    return installed && installed->exit_code == 0 && peer_is_installed();
}

class Peer {
public:
    Peer() {
        for (const auto& folder : {config_folder(), home() / ".local" / "share", home() / ".cache", runtime()})
            std::filesystem::create_directories(folder);
        std::filesystem::permissions(runtime(), std::filesystem::perms::owner_all);
        if (!veldra::replace_file(config_folder() / "config.xml", peer_config))
            throw std::runtime_error("the peer's settings cannot be written");
    }

    PeerRun drawn(int seconds = drawn_profile_seconds) {
        const auto run = profile({"--profile-time=" + std::to_string(seconds), "--screensize=1600x900"}, true);
        return {.frames_per_second = run.frames_per_second,
                .steps_per_second = run.frames / run.seconds,
                .peak_mib = run.peak_mib};
    }

    PeerRun undrawn() {
        const auto run = profile({"--no-graphics", "--profile-time=" + std::to_string(undrawn_profile_seconds)}, false);
        return {.speed = run.frames / peer_steps_per_second / run.seconds, .peak_mib = run.peak_mib};
    }

private:
    struct Profile {
        /// Its race's steps, and the real seconds that they took, ready-set-go included.
        double frames = NAN;
        double seconds = NAN;
        /// Pictures drawn a second while the race clock ran, by its log of every frame.
        double frames_per_second = NAN;
        double peak_mib = NAN;
    };

    std::filesystem::path home() const { return folder_ / "home"; }
    std::filesystem::path config_folder() const { return home() / ".config" / "supertuxkart" / "config-0.10"; }
    std::filesystem::path runtime() const { return folder_ / "run"; }

    /// Its own figures: "profile: Number of frames: 1805 time 35.145000, Average FPS: 51.358658" at the end, whose
    /// frames are the race's steps; drawn, a line for each picture, "fps: time 2.766667 distance 6.975537 dt 0.067000
    /// fps 14.925373", with the race clock (0 through ready-set-go) and the real seconds since the picture before.
    Profile profile(std::vector<std::string> options, bool on_display) {
        const std::filesystem::path usage = folder_ / "usage.txt";
        std::vector<std::string> line{"-f", "%M", "-o", usage.string(), "timeout", std::string(run_limit_seconds)};
        if (on_display) line.insert(line.end(), own_display.begin(), own_display.end());
        line.insert(line.end(), {std::string(peer_program), "--no-start-screen", "--log=1",
                                 "--numkarts=" + std::to_string(peer_karts), "--track=" + std::string(peer_track)});
        if (on_display) line.emplace_back("--fps-debug");
        line.insert(line.end(), options.begin(), options.end());
        const auto ended =
            veldra::os::run_process({.program = "/usr/bin/time",
                                     .arguments = line,
                                     .environment = {{"HOME", home().string()},
                                                     {"XDG_CONFIG_HOME", (home() / ".config").string()},
                                                     {"XDG_DATA_HOME", (home() / ".local" / "share").string()},
                                                     {"XDG_CACHE_HOME", (home() / ".cache").string()},
                                                     {"XDG_RUNTIME_DIR", runtime().string()}}});
        Profile found;
        const std::string kib = veldra::read_text_file(usage).value_or("");
        if (const auto peak = veldra::parse_number<double>(veldra::trim(kib)))
            found.peak_mib = *peak / kibibytes_per_mebibyte;
        if (!ended) return found;
        double pictures = 0;
        double picture_seconds = 0;
        for (const std::string_view text : veldra::split_lines(ended->output)) {
            const std::string copy(text);
            if (text.find("fps: time ") != std::string_view::npos) {
                // As the game's minute, the peer's race is counted from its start on.
                if (number_after(copy, "fps: time ").value_or(0.0) <= 0) continue;
                pictures += 1;
                picture_seconds += number_after(copy, " dt ").value_or(NAN);
            }
            if (text.find("profile: Number of frames: ") == std::string_view::npos) continue;
            found.frames = number_after(copy, "Number of frames: ").value_or(NAN);
            found.seconds = number_after(copy, " time ").value_or(NAN);
        }
        if (pictures > 0) found.frames_per_second = pictures / picture_seconds;
        if (std::isnan(found.frames)) fmt::print("  the peer gave no profile (exit status {})\n", ended->exit_code);
        return found;
    }

    veldra::TempFolder folder_;
};

double median_of(std::vector<double> figures) {
    std::erase_if(figures, [](double figure) { return std::isnan(figure); });
    return figures.empty() ? NAN : quantile(figures, 0.5);
}

std::vector<double> counts_of(const std::vector<FrameLine>& frames, std::size_t FrameLine::* count) {
    std::vector<double> counts;
    counts.reserve(frames.size());
    for (const FrameLine& frame : frames)
        counts.push_back(static_cast<double>(frame.*count));
    return counts;
}

std::string listed(const std::vector<double>& figures) {
    std::string text;
    for (const double figure : figures)
        text += fmt::format("{}{:.1f}", text.empty() ? "" : ", ", figure);
    return text;
}

void measure_peer() {
    if (!install_peer()) {
        fmt::print("  the peer cannot be installed, so it is not measured\n");
        return;
    }
    Peer peer;
    // Its first start fills its caches, as the game's does.
    peer.drawn(first_profile_seconds);

    std::vector<double> peer_fps, peer_steps, game_fps, peer_memory, game_memory, game_busy;
    std::string game_work;
    for (int round = 0; round < alternations; ++round) {
        fmt::print("  (round {}: {})\n", round + 1, machine_load());
        std::fflush(stdout);
        const PeerRun theirs = peer.drawn();
        // Shown, as the peer's window is.
        const DrawnRace ours = drawn_race(fmt::format("peer-race-{}", round + 1), own_display, false, true);
        peer_fps.push_back(theirs.frames_per_second);
        peer_steps.push_back(theirs.steps_per_second);
        peer_memory.push_back(theirs.peak_mib);
        game_fps.push_back(ours.frames_per_second);
        game_memory.push_back(ours.peak_mib);
        game_busy.push_back(ours.busy_median_ms);
        game_work += fmt::format("{}{:.0f} draws of {:.0f} triangles", game_work.empty() ? "" : "; ",
                                 median_of(counts_of(ours.frames, &FrameLine::draws)),
                                 median_of(counts_of(ours.frames, &FrameLine::triangles)));
    }
    fmt::print("  the peer drawn, frames/s: {}; the game: {}\n", listed(peer_fps), listed(game_fps));
    fmt::print("  (the peer's race steps a real second meanwhile, ready-set-go included: {})\n", listed(peer_steps));
    // What each of the game's races had in view, so that a run with more of it tells from a slower one.
    fmt::print("  (the game's races, median per frame: {})\n", game_work);
    const double peer_drawn = median_of(peer_fps);
    at_least("a drawn race of six at 1600x900, low, frames/s, against the peer's", median_of(game_fps), peer_drawn,
             "frames/s");
    fmt::print("  (the game's frame rate is {:.2f} times the peer's; its main-thread median {:.1f} ms)\n",
               median_of(game_fps) / peer_drawn, median_of(game_busy));
    at_most("peak memory of that drawn race, against the peer's", median_of(game_memory), median_of(peer_memory),
            "MiB");
    fmt::print("  (peaks of the peer: {} MiB; of the game: {} MiB)\n", listed(peer_memory), listed(game_memory));
    fmt::print("  (drawn races {})\n", machine_load());
    std::fflush(stdout);

    std::vector<double> peer_speed, game_speed, peer_undrawn_memory, game_undrawn_memory;
    for (int round = 0; round < alternations; ++round) {
        const PeerRun theirs = peer.undrawn();
        const SteppedRace ours = stepped_race(fmt::format("peer-stepped-{}", round + 1));
        peer_speed.push_back(theirs.speed);
        peer_undrawn_memory.push_back(theirs.peak_mib);
        game_speed.push_back(ours.speed);
        game_undrawn_memory.push_back(ours.peak_mib);
    }
    fmt::print("  the peer without graphics, race seconds per real second: {}; the game stepped: {}\n",
               listed(peer_speed), listed(game_speed));
    at_least("the race stepped without drawing, against the peer's", median_of(game_speed), median_of(peer_speed), "x");
    fmt::print("  (the game steps {:.2f} times as fast as the peer; peaks without drawing: the peer {} MiB, the game "
               "{} MiB)\n",
               median_of(game_speed) / median_of(peer_speed), listed(peer_undrawn_memory), listed(game_undrawn_memory));
    fmt::print("  (races without drawing {})\n", machine_load());
}

const Subject peer_subject{"peer", measure_peer};

} // namespace
