#pragma once

#include "base/prelude.hpp"
#include "base/settings.hpp"
#include "veldra-base/bytes.hpp"
#include "veldra-base/files.hpp"
#include "veldra-engine/app/app.hpp"
#include "veldra-engine/assets/handle.hpp"
#include "veldra-engine/render/image.hpp"
#include "veldra-engine/tasks/task.hpp"
#include "veldra-render/models/install.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The screens that cover the window while the game loads and while a race starts: key art, loading art, the title,
// a bar and a tip.
namespace halvoria::loading {

// The nodes of the loading screen.
struct LoadingTagline {};
struct LoadingBar {};
struct LoadingFill {};
struct LoadingStatus {};
struct LoadingTip {};

/// The picture of the game data behind the loading screen, which zooms slowly and fades in.
struct LoadingArt {};

/// The key art behind everything, which fades in when it arrives.
struct KeyArt {
    bool fading = false;
    /// Real-time seconds at which the picture arrived.
    float since = 0.0f;
    std::optional<Task<std::optional<Image>>> task{};
};

/// Resource: the loading art, once it has arrived, for the menu scenery.
struct LoadingArtImage {
    Handle<Image> image;
};

/// The picture of the game data behind the loading screen, opaque. Blocks.
std::optional<Image> load_loading_art(const render::Install& install);

// The start curtain that covers the window while a race's course builds and its racers load.
struct StartCurtain {};
struct CurtainFill {};

/// The tip `index` of the eight, round and round. A tip that names a key names the player's own.
std::string loading_tip(std::size_t index, const KeyOverrides& keys);

/// What a first-start download of the community data fetches, in the player's language, from the label that the
/// download gives it ("Dateiliste ...", "Tabellen-Definitionen ..."); any other label as it is.
std::string download_subject(std::string_view label);

/// What the loading screen says, and how far its bar wants to be, 0 to 1.
struct Stage {
    std::string text;
    float target = 0.0f;
};

struct StageInput {
    const render::InstallStatus& status;
    bool course = false;
    float built = 0.0f;
    /// How far the title clips are filmed, 0 to 1; nothing when none is missing or filming is off.
    std::optional<float> filming{};
};

Stage loading_stage(const StageInput& input);

/// The folder of pictures fetched from the game's web host.
Path site_art_dir();

std::optional<Image> jpeg_to_image(ByteView bytes);

/// The picture of that name from the cache, or else fetched from `path` on the game's web host and kept. Blocks.
std::optional<Image> load_art(std::string_view path, std::string_view name);

/// The key art; without `download` only from the cache.
std::optional<Image> key_art(bool download);

/// Whether a downloaded body may be kept as a picture.
bool is_jpeg_body(ByteView body);

/// The loading screen and its pictures, and the start curtain.
struct LoadingScreenPlugin {
    void build(App& app);
};

} // namespace halvoria::loading
