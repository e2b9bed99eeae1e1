#pragma once

#include "base/prelude.hpp"
#include "course/course_entities.hpp"
#include "veldra-engine/ecs/query.hpp"
#include "veldra-render/models/model_request.hpp"

namespace halvoria::menu {

using PieceAnswers = Query<Has<render::ModelSpawned>, Has<render::ModelFailed>, With<course::CoursePiece>>;

/// The share of the course's pieces whose model has answered, failures included; 0 without pieces. At 1 the course is
/// built.
float built_fraction(const PieceAnswers& pieces);

} // namespace halvoria::menu
