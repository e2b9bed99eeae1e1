#pragma once

#include "veldra-render/models/character_look.hpp"
#include "veldra-render/models/install.hpp"
#include "veldra-render/models/model_data.hpp"

namespace veldra::render {

/// The body in its painted skin, with the pieces on its skeleton and the list of items to hang on it.
/// An item or a piece that is lost costs only a warning. Blocks; safe from any thread.
Loaded<M2Data> build_character(const Install& install, const CharacterLook& look);

} // namespace veldra::render
