#pragma once

// The core of the engine, which nearly every file of systems needs: see docs/engine/entities.md.
// A header that only declares components needs no more than ecs/entity.hpp.

#include "veldra-engine/app/app.hpp"
#include "veldra-engine/assets/assets.hpp"
#include "veldra-engine/input/gamepad.hpp"
#include "veldra-engine/input/keyboard.hpp"
#include "veldra-engine/input/mouse.hpp"
#include "veldra-engine/scene/name.hpp"
#include "veldra-engine/scene/transform.hpp"
#include "veldra-engine/scene/visibility.hpp"
#include "veldra-engine/tasks/task.hpp"
#include "veldra-engine/time/clocks.hpp"
#include "veldra-engine/window/window.hpp"
