// Measuring models for the editor in the background: a model's walkable shape is read on a task, a few at a time.
// The same system keeps the library snapshot and the favourite and recent models in step with the rest of the game.
#pragma once

#include "base/settings.hpp"
#include "course/shape.hpp"
#include "editor/editor_state.hpp"
#include "editor/model_library.hpp"
#include "veldra-engine/ecs/change.hpp"

#include <cstddef>
#include <cstdint>

namespace veldra::render {
struct Install;
}

namespace halvoria::editor {

/// Models measured at once; more would slow the race and the pictures.
inline constexpr std::size_t most_measuring = 4;
/// Models that may wait; the tray asks again for those that it still shows.
inline constexpr std::size_t most_waiting = 24;

/// The task's body: the model's shape, or null when it cannot be read.
course::SharedShape measure_model(const casc::CascStorage& storage, std::uint32_t fdid);

/// System, every frame in every state: measures the queued models and stores what arrives, takes the finished
/// library, and writes changed favourites and recent models to the settings.
void measure_models(const render::Install* install, const Library& library, Editor& editor, Mut<Settings> settings);

/// System, every frame in every state: builds the object library once the game data are open.
void build_library(const render::Install* install, Library& library);

} // namespace halvoria::editor
