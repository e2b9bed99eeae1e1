#pragma once

#include "veldra-base/files.hpp"
#include "veldra-base/image_codec.hpp"
#include "veldra-engine/assets/handle.hpp"
#include "veldra-engine/ecs/system.hpp"

#include <functional>
#include <memory>

namespace veldra {

struct Image;

/// Component: asks for the pixels that the window or a render target holds at the end of this frame.
///
///     commands.spawn(Screenshot::of_window()).observe(save_to_file("shot.png"));
///     commands.spawn(Screenshot::of(image)).observe([](On<ScreenshotCaptured> shot) { ... });
///
/// The entity receives `ScreenshotCaptured` a frame or two later (in the same frame under a fixed step) and is then
/// despawned. When drawing is off, or the image is no render target, it is only despawned.
struct Screenshot {
    /// Empty for the window.
    Handle<Image> target;

    static Screenshot of_window() { return {}; }
    static Screenshot of(Handle<Image> image) { return {std::move(image)}; }
};

/// Event: the picture, in sRGB with straight alpha. That of the window is opaque.
struct ScreenshotCaptured {
    /// Shared by the event's observers, so that one that keeps it, as a saving task does, needs no copy of its pixels.
    std::shared_ptr<const RgbaImage> picture;
};

/// Called with whether the picture reached its file.
using SaveDone = std::function<void(bool saved)>;

/// An observer that writes the picture to a file, as JPEG if its name says so and else as PNG, and logs the outcome.
ecs::System save_to_file(Path path, SaveDone done = {});

/// As `save_to_file`, but the picture is encoded and written by a loading task, which then calls `done`, so that the
/// frame that the picture arrives in does not wait for it (a PNG of 1600x900 takes about half a second). A fixed-step
/// frame still ends only once the file is written.
ecs::System save_to_file_unwaited(Path path, SaveDone done = {});

} // namespace veldra
