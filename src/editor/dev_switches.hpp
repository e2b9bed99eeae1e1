#pragma once

#include "course/course.hpp"
#include "editor/apply.hpp"
#include "editor/pointer.hpp"
#include "editor/requests.hpp"

#include <functional>
#include <optional>

// Environment switches with which a developer or an automated run drives the editor without a mouse.
namespace halvoria::editor {

/// The course that the game lays out on a site when no level is given; nothing when it cannot be had.
using SiteCourse = std::function<std::optional<course::Course>(SiteId site)>;

/// The demonstration build, a step a frame, with what follows its end; then the test switch, once a run. The developer
/// publish takes `site_course`'s course.
void dev_switches(Editor& editor, ActionContext& context, DevSwitchState& state, const PointerFrame& pointer,
                  const SiteCourse& site_course);

} // namespace halvoria::editor
