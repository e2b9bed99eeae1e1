#pragma once

#include "editor/apply.hpp"
#include "editor/pointer.hpp"

#include <atomic>
#include <cstdint>

// Environment switches with which a developer or an automated run drives the editor without a mouse.
namespace halvoria::editor {

/// `HALVORIA_EDITOR_TEST` starts one test run per process.
inline std::atomic<bool> test_switch_used{false};
/// Frames since the developer panel asked to publish: 0 off, counting from 1, 1000 done.
inline std::atomic<std::uint32_t> publish_countdown{0};

/// The demonstration build, a step a frame, with what follows its end; then the test switch.
void dev_switches(Editor& editor, ActionContext& context, const PointerFrame& pointer);

} // namespace halvoria::editor
