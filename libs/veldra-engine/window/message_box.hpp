#pragma once

#include <string>

namespace veldra {

/// Shows a native box with an error icon and one button, and waits until it is closed. Needs no window, and may be
/// called from any thread. False when there is no desktop to show it on.
bool show_error_box(const std::string& caption, const std::string& text);

} // namespace veldra
