#pragma once

#include "course/course.hpp"
#include "editor/apply.hpp"
#include "editor/pointer.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

// Environment switches with which a developer or an automated run drives the editor without a mouse.
namespace halvoria::editor {

/// `HALVORIA_EDITOR_TEST` starts one test run per process.
inline std::atomic<bool> test_switch_used{false};
/// Frames since the developer panel asked to publish: 0 off, counting from 1, 1000 done.
inline std::atomic<std::uint32_t> publish_countdown{0};

/// The course that the game lays out on a site when no level is given; nothing when it cannot be had.
using SiteCourse = std::function<std::optional<course::Course>(SiteId site)>;

/// The demonstration build, a step a frame, with what follows its end; then the test switch. The developer publish
/// takes `site_course`'s course.
void dev_switches(Editor& editor, ActionContext& context, const PointerFrame& pointer, const SiteCourse& site_course);

} // namespace halvoria::editor
